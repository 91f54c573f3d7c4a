// Plavoria: the solar system in motion.
#include <QApplication>
#include <QFont>

#include "startup/Start.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Plavoria"));
    QFont font(QStringLiteral("Noto Sans CJK JP"), 9);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    app.setQuitOnLastWindowClosed(false);
    if (!Start()) return 1;
    return app.exec();
}
