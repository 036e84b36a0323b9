// The message map: every message and command reaches its handler, nothing else does.
#include <gtest/gtest.h>

#include <set>

#include "app/ScribbleWindow.h"

namespace pelluma::test {
namespace {

// The expected rows are matched to the window's map by position, so the order of the entries is
// checked as well as their contents: moving or inserting an entry means the same change here.
// Commands 311 to 313 share one handler.
TEST(MessageMap, MapsEachMessageAndCommandToItsHandler) {
  using W = ScribbleWindow;
  const struct {
    MapKind kind;
    std::uint16_t number;
    void (W::*handler)(const Message&);
  } expected[] = {
      {MapKind::WindowMessage, WM_LBUTTONDOWN, &W::EvLButtonDown},
      {MapKind::WindowMessage, WM_LBUTTONUP, &W::EvLButtonUp},
      {MapKind::WindowMessage, WM_MOUSEMOVE, &W::EvMouseMove},
      {MapKind::WindowMessage, WM_RBUTTONDOWN, &W::EvRButtonDown},
      {MapKind::WindowMessage, WM_RBUTTONUP, &W::EvRButtonUp},
      {MapKind::WindowMessage, WM_TIMER, &W::EvTimer},
      {MapKind::MenuCommand, 101, &W::CmFileNew},
      {MapKind::MenuCommand, 102, &W::CmFileOpen},
      {MapKind::MenuCommand, 103, &W::CmFileSave},
      {MapKind::MenuCommand, 104, &W::CmFileSaveAs},
      {MapKind::MenuCommand, 105, &W::CmFileExport},
      {MapKind::MenuCommand, 106, &W::CmFileExportFilm},
      {MapKind::MenuCommand, 112, &W::CmExit},
      {MapKind::MenuCommand, 121, &W::CmEditUndo},
      {MapKind::MenuCommand, 122, &W::CmEditRedo},
      {MapKind::MenuCommand, 310, &W::CmViewPlay},
      {MapKind::MenuCommand, 311, &W::CmPlayPace},
      {MapKind::MenuCommand, 312, &W::CmPlayPace},
      {MapKind::MenuCommand, 313, &W::CmPlayPace},
  };
  // Stops the test on a size mismatch, so the loop below cannot index past the end of the shorter
  // table.
  ASSERT_EQ(W::MessageMap.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(W::MessageMap[i].kind, expected[i].kind) << i;
    EXPECT_EQ(W::MessageMap[i].number, expected[i].number) << i;
    EXPECT_TRUE(W::MessageMap[i].handler == expected[i].handler) << i;
  }
}

// A window whose handlers only note that they ran.
struct Probe {
  // Keeps which handlers ran, not how often or in what order, and accumulates over all dispatches
  // to the same probe.
  std::set<int> ran;
  void A(const Message&) { ran.insert(1); }
  void B(const Message&) { ran.insert(2); }
};

// The returned bool tells whether an entry took the message; the probe's set tells which handler
// ran.
TEST(MessageMap, DispatchTellsCommandsFromMessagesAndLeavesTheRestToTheFramework) {
  const MessageMapEntry<Probe> map[] = {{MapKind::WindowMessage, WM_TIMER, &Probe::A},
                                        {MapKind::MenuCommand, 112, &Probe::B}};
  Probe p;
  EXPECT_TRUE(DispatchThroughMap<Probe>(p, map, TimerMessage(1)));
  EXPECT_EQ(p.ran, (std::set<int>{1}));
  // A command number in wParam of another message is not a command.
  EXPECT_FALSE(DispatchThroughMap<Probe>(p, map, Message{WM_MOUSEMOVE, 112, 0}));
  // A real command kind, but 101 has no entry in this two-row map, so it is left untaken.
  EXPECT_FALSE(DispatchThroughMap<Probe>(p, map, CommandMessage(101)));
  EXPECT_TRUE(DispatchThroughMap<Probe>(p, map, CommandMessage(112)));
  EXPECT_EQ(p.ran, (std::set<int>{1, 2}));
}

TEST(MessageMap, MousePositionsAreSigned16BitWords) {
  // As 16-bit words, -3 is 0xFFFD and 40000 - 65536 = -25536 is 0x9C40; read unsigned they would
  // come back as 65533 and 40000.
  const Message m = MouseMessage(WM_MOUSEMOVE, -3, 40000 - 65536, MK_LBUTTON);
  EXPECT_EQ(m.X(), -3);
  EXPECT_EQ(m.Y(), 40000 - 65536);
  EXPECT_EQ(m.wParam, MK_LBUTTON);
}

}  // namespace
}  // namespace pelluma::test
