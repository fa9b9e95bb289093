// Message maps: each class keeps a table of the messages it handles, with its
// base class's table behind it. Dispatch tries the most derived table first.
#pragma once

#include <windows.h>

#include <vector>

class CCmdTarget;

// Called with the object whose map holds the entry and the raw message.
using MessageHandler = LRESULT (*)(CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam);

enum class MessageKind {
    Window,             // one window message
    Command,            // WM_COMMAND: a notification code from a control or command id
    Notify,             // WM_NOTIFY: a notification code from a control id
    CtlColor,           // every WM_CTLCOLOR* message
    ReflectedCtlColor,  // a parent's colour request handed back to the child it is for
};

struct MessageMapEntry {
    MessageKind kind;
    UINT code;  // the window message, or the notification code
    UINT id;    // the control or command id (Command, Notify)
    MessageHandler handler;
};

struct MessageMap {
    const MessageMap* base;
    std::vector<MessageMapEntry> entries;
};

// Colour requests reflected to a child are dispatched under this base plus
// the original WM_CTLCOLOR* message; they are never sent as window messages.
constexpr UINT kReflectedMessageBase = 0xBC00;

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Offers the message to this object's map, then to its bases' maps.
    // True when an entry handled it; result then holds its answer.
    bool DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
};

// How a handler of each supported shape is called for a window message.
template <class T>
LRESULT CallWindowHandler(void (T::*handler)(), CCmdTarget& target, WPARAM, LPARAM)
{
    (static_cast<T&>(target).*handler)();
    return 0;
}

template <class T>
LRESULT CallWindowHandler(LRESULT (T::*handler)(WPARAM, LPARAM), CCmdTarget& target, WPARAM wParam, LPARAM lParam)
{
    return (static_cast<T&>(target).*handler)(wParam, lParam);
}

template <class T>
LRESULT CallWindowHandler(void (T::*handler)(UINT, LPARAM), CCmdTarget& target, WPARAM wParam, LPARAM lParam)
{
    (static_cast<T&>(target).*handler)(static_cast<UINT>(wParam), lParam);
    return 0;
}

template <class T>
LRESULT CallWindowHandler(HICON (T::*handler)(), CCmdTarget& target, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>((static_cast<T&>(target).*handler)());
}

// Entry for one window message, e.g. MapMessage<&CMyDialog::OnPaint>(WM_PAINT).
template <auto Handler>
MessageMapEntry MapMessage(UINT message)
{
    return {MessageKind::Window, message, 0, [](CCmdTarget& target, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
                return CallWindowHandler(Handler, target, wParam, lParam);
            }};
}

template <class T>
void CallCommandHandler(void (T::*handler)(), CCmdTarget& target)
{
    (static_cast<T&>(target).*handler)();
}

// Entry for a command, by default a button's BN_CLICKED.
template <auto Handler>
MessageMapEntry MapCommand(UINT id, UINT code = BN_CLICKED)
{
    return {MessageKind::Command, code, id, [](CCmdTarget& target, UINT, WPARAM, LPARAM) -> LRESULT {
                CallCommandHandler(Handler, target);
                return 0;
            }};
}
