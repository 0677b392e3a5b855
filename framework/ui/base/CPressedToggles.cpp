/*
 * Keeps an on/off flag for each lock key, flipped by an event filter on the application object.
 * OfApplication creates the counter on first use; IsOn and Set then read or overwrite a flag by
 * virtual key code. A flag's index in m_bOn is its key's index in kLockKeys, so both arrays must
 * keep the same length.
 */
#include "framework/ui/base/CPressedToggles.h"

#include "framework/resource/AfxKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

namespace
{
struct LockKey
{
    int nVirtKey;
    Qt::Key eQtKey;
};
constexpr std::array<LockKey, 3> kLockKeys{{
    {VK_CAPITAL, Qt::Key_CapsLock},
    {VK_NUMLOCK, Qt::Key_NumLock},
    {VK_SCROLL, Qt::Key_ScrollLock},
}};
} // namespace

CPressedToggles::CPressedToggles(QCoreApplication& app) : QObject(&app)
{
    app.installEventFilter(this);
}

CPressedToggles* CPressedToggles::OfApplication()
{
    static QPointer<QCoreApplication> pCountedApp;
    static QPointer<CPressedToggles> pToggles;
    if (qGuiApp == nullptr)
        return nullptr;
    // Both pointers turn null when the application object dies and takes its child counter along,
    // so a later application starts with a new one.
    if (pCountedApp != qGuiApp || pToggles == nullptr)
    {
        pCountedApp = qGuiApp;
        pToggles = new CPressedToggles(*qGuiApp);
    }
    return pToggles;
}

bool CPressedToggles::IsOn(int nVirtKey) const
{
    for (std::size_t i = 0; i < kLockKeys.size(); ++i)
    {
        if (kLockKeys[i].nVirtKey == nVirtKey)
            return m_bOn[i];
    }
    return false;
}

void CPressedToggles::Set(int nVirtKey, bool bOn)
{
    for (std::size_t i = 0; i < kLockKeys.size(); ++i)
    {
        if (kLockKeys[i].nVirtKey == nVirtKey)
            m_bOn[i] = bOn;
    }
}

bool CPressedToggles::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress || !pObject->isWindowType())
        return false;
    const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
    if (pKey->isAutoRepeat())
        return false;
    for (std::size_t i = 0; i < kLockKeys.size(); ++i)
    {
        if (pKey->key() == kLockKeys[i].eQtKey)
            m_bOn[i] = !m_bOn[i];
    }
    // The press is only observed; false lets it go on to its target.
    return false;
}
