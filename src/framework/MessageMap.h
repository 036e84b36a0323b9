// A window's message map: a table from window message or menu command number to a member
// handler, searched in order.
#pragma once
#include <cstdint>
#include <span>

#include "framework/Messages.h"

namespace pelluma {

enum class MapKind { WindowMessage, MenuCommand };

template <class Window>
struct MessageMapEntry {
  MapKind kind;
  std::uint16_t number;
  void (Window::*handler)(const Message&);
};

template <class Window>
bool DispatchThroughMap(Window& window, std::span<const MessageMapEntry<Window>> map, const Message& message) {
  for (const auto& entry : map) {
    const bool hit = entry.kind == MapKind::MenuCommand ? message.id == WM_COMMAND && message.wParam == entry.number
                                                        : message.id == entry.number;
    if (hit) {
      (window.*entry.handler)(message);
      return true;
    }
  }
  return false;
}

}  // namespace pelluma
