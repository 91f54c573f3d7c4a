// The toolkit's own texts in Japanese: the file dialog and its overwrite
// question, the context menus of text fields and of the date-time editor,
// and the other texts Qt itself puts on screen.
#pragma once

// Installs Qt's Japanese translation (qtbase_ja from the toolkit's
// translations folder) into the running application, once. False when the
// translation is not installed: those texts then stay in English.
bool LoadToolkitTranslations();
