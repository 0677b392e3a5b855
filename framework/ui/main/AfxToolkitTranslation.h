#pragma once

// Qt's own texts (the stock buttons and questions of the file dialogs and
// message boxes) in the user's language, from Qt's translations folder. The
// framework's texts come from the resources and are never translated.

#include <QString>
#include <QTranslator>

#include <memory>

// Loads qtbase_<language>.qm for the default locale (the user's unless the
// program set another) from the folder given, Qt's own when empty, and
// installs it in the application. Null when there is no translation for the
// language, which leaves Qt's texts English. The translation is in use while
// the object lives.
std::unique_ptr<QTranslator> AfxInstallToolkitTranslation(const QString& strFolder = QString());
