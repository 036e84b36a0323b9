// Where the palette strip lies in the client area: the rows it is drawn against and the
// 30-pixel columns of its slots.
#pragma once

namespace pelluma {

// The window's layout rows and size as the strip needs them; every element is placed from these.
struct StripLayout {
  int StripTop = 0;
  int TubeTop = 0;     // StripTop + 27
  int TubeBottom = 0;  // StripTop + 47
  int LevelBase = 0;   // TubeBottom - 1: the row level bars hang down from
  int CanvasWidth = 0;
  int CanvasHeight = 0;
};

inline constexpr int StripColumnWidth = 30;

// Slot c is drawn from x 30c; mouse hits are shifted five pixels right of this.
constexpr int ColumnLeft(int column) { return StripColumnWidth * column; }

// The join indicator's outer box on the water panel (right and bottom excluded), its rows
// counted from StripTop.
struct JoinMarkBox {
  static constexpr int Left = 46, Top = 11, Right = 53, Bottom = 18;
};

}  // namespace pelluma
