// The main window: the message handlers, and the three roles of its state they wire together,
// each with its own header and operations: the palette strip (PaletteStrip.h), the stroke in
// progress (StrokeInProgress.h) and the document session (DocumentSession.h). The window keeps
// what belongs to none of them: the disc table, the drawing surface a press holds, the timer,
// the play of the painting and what the host last showed. The painting, palette and document
// libraries never see the window. The hosts reach it only as a FrameWindow; tests read the
// roles through the accessors and drive the window with messages.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/DocumentSession.h"
#include "app/PaletteStrip.h"
#include "app/StrokeInProgress.h"
#include "framework/FrameWindow.h"
#include "framework/MessageMap.h"
#include "painting/DiscTable.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

class ClaimedJournal;
class Playback;
class PictureReadResult;
class PictureReplay;

namespace test {
class WindowSetUp;
}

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
  std::string ToolTipAt(int x, int y) const override { return strip_.ToolTipAt(x, y); }
  // The recent pictures (FileCommands.cpp).
  std::vector<std::string> RecentPicturePaths() const override { return session_.Recent.Paths(); }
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
  void FlushRecoveryState() override { session_.Journal.Flush(); }
  // The palette's file as the web page keeps it (none when the one there was refused at start).
  std::string PaletteFile() const override { return strip_.PalettePath.string(); }
  bool WritePaletteNow() override { return strip_.WritesPalette() && strip_.WritePalette().Ok(); }
  bool HasUnsavedChanges() const override { return session_.Modified; }

  // The roles, to read.
  const PaletteStrip& Strip() const { return strip_; }
  const StrokeInProgress& Stroke() const { return stroke_; }
  const DocumentSession& Session() const { return session_; }
  const DiscTable& Discs() const { return discs_; }
  // Whether a press holds the window's drawing surface.
  bool HoldsSurface() const { return LiveSurface.has_value(); }
  // Whether the strip's timer was granted at set-up.
  bool TimerRunning() const { return timerRunning_; }
  // Whether a play of the painting is in progress.
  bool Playing() const override { return bool(playing_); }
  // The title with its "[*]" placeholder for the modified mark.
  std::string TitleText() const;

 protected:
  bool DispatchMapped(const Message& m) override;

 private:
  // The tests set up scenes no input can reach (a start state of the replay, a picture of a
  // given shape) through this door.
  friend class test::WindowSetUp;

  // A timer tick's step of the play; its end after the last frame; with showPicture the canvas
  // shows the whole picture again at once.
  void AdvancePlay();
  void StopPlay(bool showPicture);
  // A press, key or command stops a play in progress first; true when that is all it does.
  bool EndsPlay(const Message& m);
  // Follows FileName, Untitled and Modified after every message the window handles, and whether
  // there is anything to undo or redo.
  void UpdateTitle();
  void UpdateCommands();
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
  // The box that says the picture can take no more records, when the session says it is time.
  void ReportPictureFull(bool justFull);

  // The journal's side, with the palette as the strip has it now; a failure to write told on
  // the timer.
  void RecordStep();
  void RecordStripChange();
  void ReportJournalFailure();
  // A journal not taken back is set aside; `why` and where it is kept are told in one box, and
  // for a `readable` one how to get its picture back.
  void PutJournalAside(ClaimedJournal& journal, const std::string& why, bool readable);
  // A recovered picture becomes the current one, with the palette it was painted with.
  void TakeRecovered(RecoveredPicture recovered, PointRecorder recorder);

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
  // New and Open: the play stopped, the session's picture replaced under `name`, a repaint with
  // erase requested and the strip's indicators off.
  void ReplacePicture(std::unique_ptr<PictureDocument> picture, const PictureName& name);

  // After a take-back, undo or redo, which changed the records from `firstChanged` on (the
  // record count when only the buffer changed): the canvas rows show the picture as now
  // recorded, the strip stays; the journal takes the step.
  void ShowRecordedPicture(int firstChanged);
  // The surface the press holds; strip presses always come with one.
  DrawingSurface& HeldSurface();

  const DiscTable discs_;  // the DiscTable and its SmallDiscRows, built with the window
  PaletteStrip strip_;
  StrokeInProgress stroke_;
  DocumentSession session_;
  // The window's drawing surface, held from a press to its release; empty between.
  std::optional<DrawingSurface> LiveSurface;
  bool timerRunning_ = false;
  // The play of the painting in progress, if any, and the time a play takes.
  std::unique_ptr<Playback> playing_;
  int playSeconds_ = 10;
  // The title and the Undo and Redo commands as last handed to the host.
  std::optional<std::pair<std::string, bool>> shownTitle_;
  std::optional<std::pair<bool, bool>> shownCommands_;
};

}  // namespace pelluma
