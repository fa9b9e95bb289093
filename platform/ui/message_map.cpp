/*
 * Matches a raw window message against map entries by their kind, and walks a class's chain of
 * maps from the most derived one, calling the first entry that fits.
 */
#include "message_map.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (entry.kind) {
    case MessageKind::Window:
        return message == entry.code;
    case MessageKind::Command:
        // WM_COMMAND carries the control or command id in the low word of wParam and the
        // notification code in the high word.
        return message == WM_COMMAND && LOWORD(wParam) == entry.id && HIWORD(wParam) == entry.code;
    case MessageKind::Notify: {
        if (message != WM_NOTIFY)
            return false;
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        return header->idFrom == entry.id && header->code == entry.code;
    }
    case MessageKind::CtlColor:
        return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    case MessageKind::ReflectedCtlColor:
        // Because of the kReflectedMessageBase shift, a reflected request never matches a CtlColor
        // entry and an ordinary one never matches a reflected entry.
        return message >= kReflectedMessageBase + WM_CTLCOLORMSGBOX
            && message <= kReflectedMessageBase + WM_CTLCOLORSTATIC;
    }
    return false;
}

}  // namespace

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMap map{nullptr, {}};
    return &map;
}

bool CCmdTarget::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const MessageMapEntry& entry : map->entries) {
            if (Matches(entry, message, wParam, lParam)) {
                result = entry.handler(*this, message, wParam, lParam);
                return true;
            }
        }
    }
    return false;
}
