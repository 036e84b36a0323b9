// The replay of a whole picture on all cores: the canvas is cut into tiles, one thread each, at
// rows and columns that share out the painting about evenly, and every tile replays every
// record on its own pixels only, running the engines itself (their lines are clipped to the
// tile in both directions) and passing by the steps and the records whose brush cannot reach
// it. The tiles share nothing while they paint, so no tile ever waits for another; a thread that
// has finished its tiles asks one still being painted for part of its pixels, which it carries on
// with from the record that tile has reached, with the state its replay has there. A pixel sees
// exactly the operations of the serial replay in the same order (each one depends only on the
// pixel and on the record's paint), so the result is the serial replay's, pixel for pixel, and
// so is the state the replay leaves.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

#include "document/PictureDocument.h"
#include "painting/DiscTable.h"
#include "painting/StrokeHistory.h"
#include "surface/PixelArray.h"

namespace pelluma {

// Copies of the replay's state after chosen records, taken by the tiles as they pass: each tile
// hands over its own pixels, so the calls of different tiles may come at once; tile 0 also
// hands over the replay's history, StrokeJoined and delta, which every tile has alike.
class ReplaySnapshots {
 public:
  virtual ~ReplaySnapshots() = default;
  virtual bool Wants(int records) const = 0;
  // A wanted copy the replay may leave out: in a picture painted over so many times that the
  // replay passes most records by, a copy after every few hundred records would cost several
  // times the replay itself.
  virtual bool Optional(int records) const {
    (void)records;
    return false;
  }
  // Rows top .. bottom - 1 of columns left .. right - 1 of `pixels`.
  virtual void TakeArea(int records, const PixelArray& pixels, int top, int bottom, int left, int right) = 0;
  virtual void TakeState(int records, const StrokeHistory& history, bool strokeJoined, SegmentDelta delta) = 0;
};

// What a caller off the GUI thread hands the replay: a report of the records every tile has
// replayed (called on the calling thread, about every 10 ms and once at the end) and a flag
// that stops the replay between two records.
struct ReplayControl {
  std::function<void(int done, int total)> progress;
  const std::atomic<bool>* cancel = nullptr;
  // 0: up to the replay's thread count (ReplayThreadCount), fewer for a small picture; else
  // this many threads, however little the painting (up to two tiles each). Tiles never
  // wait for one another, so on a busy machine each still gets its share of the cores: fewer
  // tiles would only get fewer shares.
  int threads = 0;
  ReplaySnapshots* snapshots = nullptr;
  // Only the canvas rows above StripTop are wanted: the rows below are left as they are (the
  // palette strip is drawn over them, and a picture's image ends at StripTop).
  bool canvasRowsOnly = false;
  // A thread that has finished its tiles takes part of another's however little it has left
  // (to try the splitting on small pictures): else only where enough is left to pay.
  bool splitFreely = false;
};

// The state the replay leaves for the window to carry on from: its history (Prev1 .. Prev3),
// StrokeJoined and the last 1-pixel step's delta.
struct ReplayEnd {
  bool completed = false;  // false when cancelled: the pixels are then partly painted
  StrokeHistory history;
  bool strokeJoined = false;
  SegmentDelta delta;
  int tiles = 1;                      // the tiles the replay cut the canvas into
  int tileRows = 1, tileColumns = 1;  // and how: rows of tiles, each cut into columns
  // The pieces split off the tiles for threads that had finished their own, which then
  // painted them from the record their tile had reached.
  int pieces = 0;
  // The records the tiles replayed on part of their pixels only, all tiles' together: those
  // whose pixels opaque records after them paint again.
  long partlyReplayed = 0;
};

// Replays `picture` into `pixels` (which the caller has erased) as PictureReplay::ReplayPicture
// does; strokeJoined and delta are the window's values before the repaint. The changed
// rectangle of `pixels` grows by what the tiles painted.
ReplayEnd ReplayInTiles(PixelArray& pixels, const DiscTable& discs, std::int16_t stripTop,
                        const PictureDocument& picture, bool strokeJoined = false, SegmentDelta delta = {},
                        const ReplayControl& control = {});

// The tiles ReplayInTiles cuts `picture` into on a canvas of width x height when it may use up
// to `threads` threads and is not told a count: one while the painting is too little to share,
// or mostly of a kind the tiles cannot paint faster than the serial replay.
int ReplayTileCount(const PictureDocument& picture, std::int16_t stripTop, int width, int height, int threads);

// The number of threads a replay uses when not told: the one chosen last, else the cores the
// process may use (UsableCores), at least one.
int ReplayThreadCount();
// The thread count every replay uses from now on when it is not told one: `threads` (1 or
// more), or 0 for the usable cores again.
void ChooseReplayThreads(int threads);

}  // namespace pelluma
