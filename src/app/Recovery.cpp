// The window's side of the recovery journal: a step after every finished stroke, the end once
// nothing is left to recover, a failure to write told, the pictures of ended windows offered
// back at start-up, and the end of a session that asks nothing.
#include "app/ScribbleWindow.h"
#include "files/FileNames.h"
#include "files/FileReason.h"
#include "journal/OrphanedJournals.h"
#include "painting/PictureReplay.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

constexpr MessageBoxStyle Notice{MessageBoxIcon::Exclamation, MessageBoxButtons::Ok};

}  // namespace

JournalPalette ScribbleWindow::PaletteNow() const {
  return {{Slots, CurrentSlot, TubeCount}, JoinMode, UndoShown, MixtureBrushColour};
}

void ScribbleWindow::RecordStep() {
  JournaledPalette = PaletteNow();
  Journal.Record(*Picture, Recorder, FileName, Untitled, &*JournaledPalette);
}

void ScribbleWindow::RecordStripChange() {
  // Only while there is unsaved work to recover with it; a level drag counts once it ends.
  if (Modified && JournaledPalette && PaletteNow() != *JournaledPalette) RecordStep();
}

void ScribbleWindow::EndJournal() {
  Journal.End();
  JournaledPalette.reset();
}

void ScribbleWindow::RestartJournal() {
  JournaledPalette = PaletteNow();
  Journal.Restart(*Picture, Recorder, FileName, Untitled, &*JournaledPalette);
}

void ScribbleWindow::ReportJournalFailure() {
  if (auto failure = Journal.TakeFailure()) Host().MessageBox(*failure, Text(TextId::JournalCaption), Notice);
}

void ScribbleWindow::ReplayBuffer(PictureReplay& replay) const {
  if (Recorder.PointCount() == 0) return;
  // The block exactly as a save would store it.
  const StrokeRecord pending(Recorder.LoadedPaint(), Recorder.LoadedPaint().BrushSize, Recorder.PointBuffer());
  replay.ReplayRecord(pending);
}

void ScribbleWindow::OfferRecovery() {
  const std::filesystem::path folder = JournalFolder();
  if (const Status trusted = CheckJournalFolder(folder); !trusted.Ok()) {
    Host().MessageBox(Text(TextId::JournalFolderRefused, {trusted.Error()}), Text(TextId::RecoverCaption), Notice);
    return;
  }
  for (const std::filesystem::path& path : FindOrphanedJournals(folder)) {
    std::optional<ClaimedJournal> claimed = ClaimedJournal::Claim(path);
    if (!claimed) continue;  // another starting window took it first
    if (const Status trusted = claimed->Trusted(); !trusted.Ok()) {
      PutJournalAside(*claimed, trusted.Error(), false);  // never offered, so never saved over anything
      continue;
    }
    JournalReadResult read = claimed->Read();
    if (read.Fault() == JournalFault::Empty) {
      claimed->Remove();
      continue;
    }
    std::optional<PointRecorder> recorder;
    if (read.Ok()) recorder = RebuildRecorder(read->Pending);
    if (!recorder) {
      PutJournalAside(*claimed, read.Ok() ? std::string(Text(TextId::JournalBufferDamaged)) : read.Error(), false);
      continue;
    }
    const MessageBoxResult answer = Host().MessageBox(RecoveryQuestion(*read), Text(TextId::RecoverCaption),
                                                      {MessageBoxIcon::Question, MessageBoxButtons::YesNo});
    // Esc or the box's close button: ask again at the next start; the journal stays as it is.
    if (answer == MessageBoxResult::Cancel) continue;
    if (answer != MessageBoxResult::Yes) {
      PutJournalAside(*claimed, std::string(Text(TextId::JournalNotRecovered)), true);
      continue;
    }
    const bool lost = read->LostSteps();
    TakeRecovered(std::move(*read), std::move(*recorder));
    // The old journal goes only once the picture is on disk in this window's own, and never when
    // it held a step that could not be read.
    if (Journal.Flush()) {
      if (lost)
        (void)claimed->SetAside();
      else
        claimed->Remove();
    }
    return;
  }
}

void ScribbleWindow::TakeRecovered(RecoveredPicture recovered, PointRecorder recorder) {
  Picture = std::move(recovered.Picture);
  Recorder = std::move(recorder);
  Edits.Clear();
  if (Recorded) Recorded->Forget();
  FileName = std::move(recovered.Name.FileName);
  // A relative name (kept so by an earlier version) would be saved into this process's current
  // folder, over a file of the same name there: such a picture is saved as a new one.
  Untitled = recovered.Name.Untitled || !std::filesystem::path(FileName).is_absolute();
  Modified = true;
  PictureFullReported = false;
  ShowBufferOnRepaint = true;
  if (recovered.Palette && recovered.Palette->Contents.TubeCount <= TubeLimit) {
    // The palette as after the last stroke or strip click. The repaint that shows the picture
    // keeps its indicators, and the strip redraw after it draws it as it was shown.
    Slots = recovered.Palette->Contents.Slots;
    CurrentSlot = recovered.Palette->Contents.CurrentSlot;
    TubeCount = recovered.Palette->Contents.TubeCount;
    ScratchIndex = std::uint8_t(TubeCount + 1);
    JoinMode = recovered.Palette->JoinMode;
    UndoShown = recovered.Palette->UndoShown;
    RecoveredPalette = recovered.Palette;
  }
  Host().InvalidateClient(true);
  RecordStep();
}

void ScribbleWindow::PutJournalAside(ClaimedJournal& journal, const std::string& why, bool readable) {
  const std::filesystem::path path = journal.Path();
  if (const auto moved = journal.SetAside(); moved.Ok())
    Host().MessageBox(
        AboutFile(path, Text(TextId::JournalKeptAs, {why, Quoted(*moved)}) +
                            (readable ? Text(TextId::JournalRecoverHint, {Quoted(*moved)}) : std::string())),
        Text(TextId::RecoverCaption), Notice);
  else
    Host().MessageBox(AboutFile(path, why + " " + moved.Error()), Text(TextId::RecoverCaption),
                      Notice);  // offered again next time
}

void ScribbleWindow::EndSession() {
  if (!Modified) EndJournal();
  Host().DestroyWindow();
}

void ScribbleWindow::PrepareAbruptEnd() {
  if (Modified)
    Journal.Flush();
  else
    EndJournal();
  WritePalette();
}

}  // namespace pelluma
