#pragma once

#include <QObject>

#include <array>

class QCoreApplication;

// Qt side: the lock keys' toggles as the program's own key presses give them.
// Each press of Caps Lock, Num Lock or Scroll Lock toggles its key (a repeat
// of a held key does not); all are off at first. They stand in where no
// light follows a key: the usual X keymap binds none to Scroll Lock, and
// without an X display there are no lights to read. A press while another
// program has the focus goes to that program alone and is not counted.
class CPressedToggles : public QObject
{
public:
    // The toggles of the running application, counted from the first call
    // on; null without one.
    static CPressedToggles* OfApplication();

    bool IsOn(int nVirtKey) const;
    void Set(int nVirtKey, bool bOn);

protected:
    // Each press comes once to the window it is for, before Qt hands it on
    // to the window's widgets; that delivery is the one counted.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    explicit CPressedToggles(QCoreApplication& app);

    std::array<bool, 3> m_bOn{};
};
