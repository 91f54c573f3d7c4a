/*
 * Loads Qt's own texts in Japanese once per run, keeping the translator owned by the application;
 * a failed load frees it and returns false, so a later call tries again.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadToolkitTranslations()
{
    // Set only after a successful install, so repeated calls return true without installing a
    // second translator.
    static QTranslator *installed = nullptr;
    if (installed) return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Every text of the program is Japanese, whatever the desktop's language.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
