#pragma once

// What a widget made for a window keeps of it: the link back to the window,
// which the window cuts when it lets go of the widget (the widget may outlive
// it until Qt deletes it), so that later events reach no window.
class CWndBackLink
{
public:
    virtual void Detach() = 0;

protected:
    ~CWndBackLink() = default;
};
