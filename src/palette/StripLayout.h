// Where the palette strip lies in the client area: the window's size it is computed from, the
// rows it is drawn against and the 30-pixel columns of its slots.
#pragma once

namespace pelluma {

// The main window's outer size, which the layout is computed from, and its client area (the
// pixel array): the strip covers the client rows from StripTop down.
struct WindowExtent {
  int Width, Height;
};
inline constexpr WindowExtent MainWindowOuter{1024, 768};
inline constexpr WindowExtent MainWindowClient{1024, 728};
inline constexpr int WindowWidth = MainWindowOuter.Width;
inline constexpr int WindowHeight = MainWindowOuter.Height;
inline constexpr int ClientWidth = MainWindowClient.Width;
inline constexpr int ClientHeight = MainWindowClient.Height;

// StripTop lies this many rows above the bottom of the outer height.
inline constexpr int StripDepth = 260;
inline constexpr int StripColumnWidth = 30;

// The window's layout rows and size as the strip needs them; every element is placed from these.
struct StripLayout {
  int StripTop = 0;
  int TubeTop = 0;     // StripTop + 27
  int TubeBottom = 0;  // StripTop + 47
  int LevelBase = 0;   // TubeBottom - 1: the row level bars hang down from
  int CanvasWidth = 0;
  int CanvasHeight = 0;
};

// The layout of a window of outer size width × height.
constexpr StripLayout LayoutFor(int width, int height) {
  StripLayout layout;
  layout.CanvasWidth = width;
  layout.CanvasHeight = height;
  layout.StripTop = height - StripDepth;
  layout.TubeTop = layout.StripTop + 27;
  layout.TubeBottom = layout.StripTop + 47;
  layout.LevelBase = layout.TubeBottom - 1;
  return layout;
}

// The most tubes a window of this width has columns for: those that fit in the width less 16
// pixels, but the one after the last tube.
constexpr int TubeLimitFor(int width) { return (width - 16) / StripColumnWidth - 1; }

// The main window's layout: the canvas is the client rows above WindowStripTop (508).
inline constexpr StripLayout WindowLayout = LayoutFor(WindowWidth, WindowHeight);
inline constexpr int WindowStripTop = WindowLayout.StripTop;
inline constexpr int WindowTubeLimit = TubeLimitFor(WindowWidth);

// Slot c is drawn from x 30c; mouse hits are shifted five pixels right of this.
constexpr int ColumnLeft(int column) { return StripColumnWidth * column; }

// The join indicator's outer box on the water panel (right and bottom excluded), its rows
// counted from StripTop.
struct JoinMarkBox {
  static constexpr int Left = 46, Top = 11, Right = 53, Bottom = 18;
};

}  // namespace pelluma
