// docpdf <document.html> <output.pdf>
// Renders an HTML document into an A4 PDF with QTextDocument and QPdfWriter:
// Japanese text in Noto Sans CJK, page numbers at the foot of every page.
// Pictures named by a relative path are read beside the HTML file; pictures
// named "fig:<name>" are drawn here (figures.h). A picture that cannot be
// found stops the tool with an error, so a document never ships with holes.
#include "figures.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

// QTextDocument subclass that draws "fig:" pictures itself and records every picture that failed
// to load.
class Document : public QTextDocument {
public:
    // Filled while the document is laid out and printed. The same name may appear more than once,
    // so main removes duplicates before reporting.
    QStringList missing;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // Only image requests are intercepted; stylesheets and other resources take the default
        // path.
        if (type != QTextDocument::ImageResource) return QTextDocument::loadResource(type, name);
        if (name.scheme() == QLatin1String("fig")) {
            // For "fig:kepler" the path is "kepler". A null result is recorded but still returned,
            // so printing continues and every missing picture is collected in one run.
            const QImage figure = DrawFigure(name.path());
            if (figure.isNull()) missing << name.toString();
            return figure;
        }
        // The default loader resolves relative names against the DocumentUrl set in main, which is
        // the HTML file's location.
        const QVariant loaded = QTextDocument::loadResource(type, name);
        if (!loaded.isValid() || loaded.isNull()) missing << name.toString();
        return loaded;
    }
};

const char kStyle[] = R"(
body { font-size: 10pt; }
h1 { font-size: 20pt; color: #1d3557; margin-top: 0; }
h2 { font-size: 15pt; color: #1d3557; margin-top: 18pt; }
h3 { font-size: 12pt; color: #264653; margin-top: 12pt; }
p { margin-top: 3pt; margin-bottom: 3pt; }
th { background-color: #e6ecf2; }
code { font-family: "Noto Sans Mono CJK JP"; }
.caption { font-size: 9pt; color: #444444; }
.note { background-color: #fff6dd; }
.formula { font-family: "Noto Sans Mono CJK JP"; margin-left: 24pt; }
)";

}  // namespace

int main(int argc, char **argv)
{
    // An offscreen platform lets the tool run without a display, unless the caller has already
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The argument list includes the program name, so exactly two operands are required. Usage
    // errors exit with 2 and all other failures with 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: docpdf <document.html> <output.pdf>\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "docpdf: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QString html = QString::fromUtf8(source.readAll());

    Document doc;
    // Set before the HTML is loaded, so relative picture paths resolve beside the HTML file.
    doc.setMetaInformation(QTextDocument::DocumentUrl,
                           QUrl::fromLocalFile(QFileInfo(args[1]).absoluteFilePath()).toString());
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QString::fromLatin1(kStyle));
    doc.setHtml(html);

    const QString output = args[2];
    // The PDF is first written beside the output under ".part", so an existing output is only
    // replaced by a complete document.
    const QString partial = output + QStringLiteral(".part");
    {
        QPdfWriter pdf(partial);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
        pdf.setResolution(300);
        // The first <title> element names the PDF; without one, the output's base name is used
        // ("guide.pdf" gives "guide").
        const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
        const QRegularExpressionMatch m = title.match(html);
        pdf.setTitle(m.hasMatch() ? m.captured(1) : QFileInfo(output).baseName());
        pdf.setCreator(QStringLiteral("Plavoria docpdf"));
        // Printing triggers loadResource, so missing is only complete after this call.
        doc.print(&pdf);
    }
    if (!doc.missing.isEmpty()) {
        doc.missing.removeDuplicates();
        QFile::remove(partial);
        std::fprintf(stderr, "docpdf: %s: missing pictures: %s\n", qPrintable(args[1]),
                     qPrintable(doc.missing.join(QStringLiteral(", "))));
        return 1;
    }
    // QFile::rename does not overwrite an existing file, so the old output is removed first.
    QFile::remove(output);
    if (!QFile::rename(partial, output)) {
        std::fprintf(stderr, "docpdf: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
