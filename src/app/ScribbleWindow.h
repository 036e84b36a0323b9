// The main window and owner of every piece of the paint box's state: layout, palette, drawing
// objects, stroke state, recording, the picture, the timer. Its handlers are spread over the
// files of this folder by role. The painting, palette and document libraries never see the
// window: it hands them its fields. The hosts reach it only as a FrameWindow. Its state is
// public for the tests, which read it, and set up a scene where no input can.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/RecentPictures.h"
#include "app/RecordedCanvas.h"
#include "document/PictureDocument.h"
#include "document/PointRecorder.h"
#include "document/UndoHistory.h"
#include "files/ReadOnlyFile.h"
#include "framework/FrameWindow.h"
#include "framework/MessageMap.h"
#include "journal/RecoveryJournal.h"
#include "painting/DiscTable.h"
#include "painting/StrokeHistory.h"
#include "palette/PaintSlot.h"
#include "palette/StripInk.h"
#include "palette/StripLayout.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

class ClaimedJournal;
class Playback;
class PictureReadResult;
class PictureReplay;

inline constexpr int WindowWidth = 1024;  // outer size the layout is computed from
inline constexpr int WindowHeight = 768;
inline constexpr int ClientWidth = 1024;  // the client area: the pixel array
inline constexpr int ClientHeight = 728;
inline constexpr int SlotObjectCount = 68;

// LevelColumn is the column a level press or drag set (0 to LastLevelColumn), or one of these,
// which leave mouse moves in the strip without effect until the next press on a level bar.
inline constexpr std::uint8_t LastLevelColumn = 99;
inline constexpr std::uint8_t LevelColumnPainting = 100;  // the button paints on the canvas
inline constexpr std::uint8_t LevelColumnPressed = 200;   // every press, before it is routed

class ScribbleWindow : public FrameWindow {
 public:
  explicit ScribbleWindow(std::string caption);
  ~ScribbleWindow() override;
  std::string GetClassName() const override;
  void GetWindowClass(WindowClass& wc) const override;
  void SetupWindow() override;
  void Paint(DrawingSurface& surface, const PaintInfo& info) override;
  // The repaint's replay as a job (WindowPaint.cpp); while it runs the window takes the timer,
  // the close and the commands that leave the picture as the job reads it.
  std::unique_ptr<RepaintJob> MakeRepaintJob(const PaintInfo& info) override;
  bool TakesDuringRepaint(const Message& m) const override;
  // While Open reads its file the window holds back presses, so the picture the read will
  // replace gains no strokes meanwhile; every command is taken (New and Open win over the read).
  bool TakesDuringTask(const Message& m) const override;
  bool CanClose() override;
  // The strip's tooltips (StripToolTips.cpp).
  std::string ToolTipAt(int x, int y) const override;
  // The recent pictures (FileCommands.cpp).
  std::vector<std::string> RecentPicturePaths() const override { return Recent.Paths(); }
  void OpenPath(const std::string& path) override { OpenAtStart(path); }
  void ClearRecentPictures() override;

  // Handlers of the message map.
  void EvLButtonDown(const Message& m);
  void EvLButtonUp(const Message& m);
  void EvMouseMove(const Message& m);
  void EvRButtonDown(const Message& m);
  void EvRButtonUp(const Message& m);
  void EvTimer(const Message& m);
  void CmFileNew(const Message& m);
  void CmFileOpen(const Message& m);
  void CmFileSave(const Message& m);
  void CmFileSaveAs(const Message& m);
  void CmFileExport(const Message& m);      // the canvas rows as a PNG image
  void CmFileExportFilm(const Message& m);  // the picture's time-lapse film, as pelluma-cli timelapse makes it
  void CmExit(const Message& m);
  void CmEditUndo(const Message& m);  // the last stroke (or take-back) undone
  void CmEditRedo(const Message& m);
  void CmViewPlay(const Message& m);  // the painting played again on the canvas (PlayPainting.cpp)
  void CmPlayPace(const Message& m);  // how long a play takes: 5, 10 or 30 s
  bool CommandChecked(std::uint16_t command) const override;

  static const std::array<MessageMapEntry<ScribbleWindow>, 19> MessageMap;

  // The picture named on the command line, opened once the window is shown as Open would open
  // it: a file that is missing or not a picture is refused with the same box.
  void OpenAtStart(const std::string& path);
  // A picture dropped on the window is opened the same way.
  void DropFile(const std::string& path) override { OpenAtStart(path); }

  // The pending block of the point buffer stored as a record, as a save does first.
  void StoreBuffer();

  // Start-up, once the window is shown: why a palette file was not used, told once; then the
  // pictures of ended windows offered back, one at a time, until one is taken.
  void TellPaletteNotice();
  void OfferRecovery();
  // The desktop session is ending (a signal): nothing is asked. Unsaved work stays in the
  // journal for the next start; the window is destroyed as by a close.
  void EndSession() override;
  // The same for a window that is in the middle of a handler (a box open) and cannot be
  // destroyed: the journal on disk or ended, the palette written. The caller ends the process.
  void PrepareAbruptEnd() override;
  void FlushRecoveryState() override { Journal.Flush(); }

  // Layout, from the width and height attributes (constructor and every repaint). TubeLimit is
  // the most tubes the strip has columns for.
  StripLayout Layout;
  std::int16_t TubeLimit = 0;

  // Palette, and the file it was read from and is written back to (none when start-up refused
  // the file there); why a palette file was not used, told once the window is shown.
  std::filesystem::path PalettePath;
  FollowLinks PaletteLinks = FollowLinks::Yes;
  std::string PaletteNotice;
  SlotArray Slots{};
  std::uint8_t TubeCount = DefaultTubeCount;
  std::uint8_t ScratchIndex = DefaultTubeCount + 1;
  std::uint8_t CurrentSlot = DefaultCurrentSlot;
  std::uint8_t MarkedSlot = 0;
  std::uint8_t LevelColumn = 0;
  std::int16_t BarExtra = 0;
  RgbBytes PaperColour{};
  RgbBytes MixtureBrushColour{220, 255, 255};
  bool JoinMode = false;
  bool UndoShown = false;

  // Drawing objects; an empty optional is an object not made yet.
  std::optional<DrawingSurface> LiveSurface;
  std::optional<Brush> BackgroundBrush;
  std::optional<Brush> PaperBrush;
  std::optional<Pen> PaperPen;
  std::array<std::optional<StripInk>, SlotObjectCount> SlotInk{};

  // Stroke state.
  bool LeftDown = false;
  bool RightDown = false;
  bool LeftPainting = false;
  bool TubePlaced = false;
  bool TubeRefused = false;
  bool StrokeJoined = false;
  StrokeHistory History;  // Prev1 to Prev3
  SegmentDelta Segment;   // SegmentDx and SegmentDy
  const DiscTable Discs;  // the DiscTable and its SmallDiscRows, built with the window

  // Recording: PointBuffer, PointCount, LoadedPaint, BufferFromLeft, Recording.
  PointRecorder Recorder;
  bool PictureFullReported = false;
  // The canvas of the picture as recorded, made at the first take-back or undo.
  std::unique_ptr<RecordedCanvas> Recorded;
  // Undo and redo of whole strokes; the take-back is a step of it. SavedState is its state when
  // the picture was last saved, opened or made new: undo or redo back to it clears Modified.
  UndoHistory Edits;
  std::uint64_t SavedState = Edits.State();

  // Document.
  std::unique_ptr<PictureDocument> Picture;
  std::string FileName;
  std::string PreviousFileName;
  RecentPictures Recent;
  bool Modified = false;
  bool Untitled = true;

  // The title as last handed to the host: text with its "[*]" placeholder, and the mark.
  std::optional<std::pair<std::string, bool>> ShownTitle;
  std::string TitleText() const;
  // Every finished stroke of an unsaved picture, kept for recovery after a crash.
  RecoveryJournal Journal{JournalFolder()};
  // The next repaint also shows the point buffer's strokes (a recovered picture's), replayed
  // after the stored records as a save would store them.
  bool ShowBufferOnRepaint = false;
  // A recovered palette, until the repaint that shows the recovered picture has taken its
  // indicators; then, as RecoveredStrip, until the strip redraw after it has drawn the strip as
  // it was shown (the mixture column with the pens it had, the indicators that were on).
  std::optional<JournalPalette> RecoveredPalette;
  std::optional<JournalPalette> RecoveredStrip;
  // The palette as the journal's last step holds it; empty while there is no journal.
  std::optional<JournalPalette> JournaledPalette;
  JournalPalette PaletteNow() const;
  void ReplayBuffer(PictureReplay& replay) const;

  // Timer and strip.
  bool TimerRunning = false;
  bool StripDirty = false;

  // The play of the painting in progress, if any, and the time a play takes.
  std::unique_ptr<Playback> Playing;
  int PlaySeconds = 10;
  // The play ended; with showPicture the canvas shows the whole picture again at once.
  void StopPlay(bool showPicture);

 protected:
  bool DispatchMapped(const Message& m) override;

 private:
  void ComputeLayout();
  // A timer tick's step of the play; its end after the last frame.
  void AdvancePlay();
  // A press, key or command stops a play in progress first; true when that is all it does.
  bool EndsPlay(const Message& m);
  // Follows FileName, Untitled and Modified after every message the window handles, and whether
  // there is anything to undo or redo.
  void UpdateTitle();
  void UpdateCommands();
  std::optional<std::pair<bool, bool>> ShownCommands;  // Undo and Redo as last handed to the host
  void ReadPalette();
  void WritePalette();

  // Press and move routing ends in these: the strip's reactions (swatch row, bar area, right
  // press, level drag, full redraw) and the canvas's (stroke start, painting steps).
  void StripSwatchPress(int col, std::int16_t x);
  void StripBarPress(int col, std::int16_t x, std::int16_t y);
  void StripRightPress(int col);
  void LevelDrag(int col, std::int16_t y);
  void StripRedraw();
  void CanvasLeftPress(std::int16_t x, std::int16_t y);
  void CanvasRightPress(std::int16_t x, std::int16_t y);
  void RightButtonStep(std::int16_t x, std::int16_t y);
  void LeftButtonStep(std::int16_t x, std::int16_t y);
  // The release of the button that painted: end code, history cleared, surface and capture back.
  void EndStroke();

  // The live painter on the surface the press holds: a step with slot `slot`'s paint.
  void PaintSegment(std::uint8_t slot, std::int16_t X, std::int16_t Y);
  // What every stroke on the canvas begins with: StrokeJoined from JoinMode, the first dab,
  // the history and the start code.
  void StartCanvasStroke(std::uint8_t slot, bool fromLeft, std::int16_t x, std::int16_t y);
  // After a painting step: the history moves on and the point is recorded.
  void FinishPaintingStep(std::int16_t x, std::int16_t y);

  // The recording operations on the current picture; a full picture is reported once.
  void BeginStroke(const PaintSlot& paint, bool fromLeft, std::int16_t x, std::int16_t y);
  void AppendPoint(std::int16_t x, std::int16_t y);
  void CloseStroke();
  void ReportPictureFull(RecordOutcome outcome);

  // The journal's side: a step after every finished stroke and take-back; its end once nothing
  // is left to recover; after Save, New and Open its end with the current picture made ready
  // for the next step; a failure to write told on the timer.
  void RecordStep();
  // After a strip click: a step when the palette changed since the last one.
  void RecordStripChange();
  void EndJournal();
  void RestartJournal();
  void ReportJournalFailure();
  // A recovered picture becomes the current one, changed, as it was recorded.
  void TakeRecovered(RecoveredPicture recovered, PointRecorder recorder);
  // A journal not taken back is set aside; `why` and where it is kept are told in one box, and
  // for a `readable` one how to get its picture back.
  void PutJournalAside(ClaimedJournal& journal, const std::string& why, bool readable);

  // The file commands' steps: the question, the save dialog and the write with its preparation;
  // each gives whether it went through.
  bool AskToSave();
  bool SaveAs();
  // The save dialog of `kind` from `dialogText` until a path is chosen that may be written, or
  // nothing; with `defaultExtension`, a name chosen without an extension gets the dialog text's.
  std::optional<std::string> ChooseSavePath(const std::string& dialogText, FileDialogKind kind = FileDialogKind::SaveAs,
                                            bool defaultExtension = true);
  // Whether the save may go to `path`: asks before replacing a file other than the picture's own.
  bool MayReplace(const std::string& path);
  bool WriteFile();
  // A picture opened or saved goes first in the recent pictures, the desktop's list too.
  void NoteRecentPicture(const std::string& path);
  // Open's step after its dialog: the file read (on the host's task), then FinishOpen: the
  // picture replaced, or the file refused with a box.
  void OpenPicture(const std::string& path);
  void FinishOpen(const std::string& path, PictureReadResult read);
  // New and Open: the picture replaced, the buffer emptied, a repaint with erase requested.
  void ReplacePicture(std::unique_ptr<PictureDocument> picture);

  // The strip drawn with the window's own pens and brushes, shared by the full redraw and the
  // presses. An object not made yet (a press before the first redraw) is stood in for by one
  // of the slot's colour.
  StripInk InkFor(int slot) const;
  void MakeSlotObjects(int slot, RgbBytes colour);
  void DrawStripBackgroundOn(DrawingSurface& dc);
  void DrawStripColumns(DrawingSurface& dc);  // slot 0's column, then every tube's
  void DrawSlotSwatch(DrawingSurface& dc, int slot);
  void DrawWaterPanelOn(DrawingSurface& dc);
  void DrawPanelIndicators(DrawingSurface& dc);  // the undo and join indicators that are on
  void DrawSelectionMarkOn(DrawingSurface& dc, int slot);
  void RedrawMixture(DrawingSurface& dc);
  // Slot `slot`'s level becomes `level`, on screen too; the mixture follows the tubes and water.
  void ChangeLevel(int slot, std::uint8_t level);
  void PlaceTube(int col);  // the tube step of a right press in the strip
  // After a take-back, undo or redo, which changed the records from `firstChanged` on (the
  // record count when only the buffer changed): the canvas rows show the picture as now
  // recorded, the strip stays; the journal takes the step.
  void ShowRecordedPicture(int firstChanged);
  void ReplaceTube(int slot);
  // The surface the press holds; strip presses always come with one.
  DrawingSurface& HeldSurface();
};

}  // namespace pelluma
