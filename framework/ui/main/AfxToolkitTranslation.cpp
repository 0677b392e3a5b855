/*
 * Loads Qt's base translation for the default locale and installs it in the application object,
 * which must exist before the call.
 */
#include "framework/ui/main/AfxToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

std::unique_ptr<QTranslator> AfxInstallToolkitTranslation(const QString& strFolder)
{
    const QString strFrom =
        strFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : strFolder;
    auto pTranslator = std::make_unique<QTranslator>();
    // Tries each of the user's languages in turn (ko_KR, then ko, ...).
    if (!pTranslator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), strFrom) ||
        !QCoreApplication::installTranslator(pTranslator.get()))
        return nullptr;
    // installTranslator takes no ownership: the caller must keep the pointer, since the
    // translator's destructor removes it from the application.
    return pTranslator;
}
