// Clean vector registers before numeric work.
#pragma once

// Clears the upper halves of the AVX registers (vzeroupper) when the
// processor has AVX; does nothing elsewhere. Call it where numeric work
// starts: on the thread that parsed the command line or hashed strings, and
// at the start of every worker thread, which inherits its parent's registers.
void CleanVectorState();
