// The zoom of the client area's display: the steps the View menu moves over, the size of the
// client on screen at a step, the client pixel under a point of the screen, and the step a
// screen has room for. Only the display scales; the client's pixels stay as they are.
#pragma once
#include <array>
#include <cmath>

namespace pelluma {

// A step is the exact fraction shown / client (67 % is two thirds).
struct ZoomStep {
  int shown;
  int client;
  int Percent() const { return (100 * shown + client / 2) / client; }
  // Whole multiples show each client pixel as a block of screen pixels; others are smoothed.
  bool Whole() const { return shown % client == 0; }
  bool operator==(const ZoomStep&) const = default;
};

inline constexpr std::array<ZoomStep, 7> ZoomSteps{{{1, 2}, {2, 3}, {3, 4}, {1, 1}, {3, 2}, {2, 1}, {3, 1}}};
inline constexpr int ActualSizeStep = 3;  // 100 %

// The length on screen of `length` client pixels (rounded up, so every pixel shows).
constexpr int ZoomedLength(int length, ZoomStep step) { return (length * step.shown + step.client - 1) / step.client; }

// The client pixel under a point `shown` screen pixels from the client's origin; the floor, so
// points left of or above the client give negative pixels, as a drag outside the window does.
inline int ClientPixelAt(double shown, ZoomStep step) {
  return int(std::floor(shown * step.client / step.shown + 1e-9));
}

// The step for a client of clientWidth × clientHeight pixels in a frame that adds frameWidth ×
// frameHeight (menu bar, caption, borders) on a screen whose work area is availableWidth ×
// availableHeight: 100 % when it fits, else the largest smaller step that fits, else the
// smallest step. `upTo` is the largest step considered.
inline int StepThatFits(int clientWidth, int clientHeight, int frameWidth, int frameHeight, int availableWidth,
                        int availableHeight, int upTo = ActualSizeStep) {
  for (int i = upTo; i > 0; --i) {
    const ZoomStep step = ZoomSteps[std::size_t(i)];
    if (ZoomedLength(clientWidth, step) + frameWidth <= availableWidth &&
        ZoomedLength(clientHeight, step) + frameHeight <= availableHeight)
      return i;
  }
  return 0;
}

}  // namespace pelluma
