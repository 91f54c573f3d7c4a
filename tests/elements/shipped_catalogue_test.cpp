// The shipped catalogue holds only bodies the program can show: every record,
// chosen in the element editor, passes the editor's OK as it is shown.
#include "fixture.h"

#include "core/datafiles.h"
#include "core/elements.h"

namespace {

TEST_F(EditorTest, EveryShippedRecordIsAcceptedAsShown)
{
    QString error;
    ASSERT_TRUE(ReadElementCatalogue(PLAVORIA_SOURCE_DIR "/data/ast_com.csv", error)) << error.toStdString();
    ASSERT_GT(ElementCatalogue.count, 8000);
    frmOrbitE *e = OpenEditor();
    QStringList refused;
    for (int32_t r = 1; r <= ElementCatalogue.count; ++r) {
        e->ShowRecord(r);
        std::array<QString, 9> texts;
        for (int row = 1; row <= 8; ++row) texts[row] = e->txtItem[row]->text();
        ElementSet v;
        const QString refusal = CheckElementFields(texts, v);
        if (!refusal.isEmpty()) refused << ElementCatalogue.name[size_t(r)] + QStringLiteral(": ") + refusal;
    }
    EXPECT_TRUE(refused.isEmpty()) << refused.size() << " refused, among them "
                                   << refused.mid(0, 5).join(QStringLiteral("; ")).toStdString();
}

}  // namespace
