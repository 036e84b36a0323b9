// The window's side of the recovery journal: a step with the strip's palette after every
// finished stroke and strip click, a failure to write told, the pictures of ended windows
// offered back at start-up, and the end of a session that asks nothing.
#include "app/ScribbleWindow.h"
#include "files/FileNames.h"
#include "files/FileReason.h"
#include "journal/OrphanedJournals.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

constexpr MessageBoxStyle Notice{MessageBoxIcon::Exclamation, MessageBoxButtons::Ok};

}  // namespace

void ScribbleWindow::RecordStep() { session_.RecordStep(strip_.PaletteNow()); }

void ScribbleWindow::RecordStripChange() { session_.RecordStripChange(strip_.PaletteNow()); }

void ScribbleWindow::ReportJournalFailure() {
  if (auto failure = session_.Journal.TakeFailure()) Host().MessageBox(*failure, Text(TextId::JournalCaption), Notice);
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
    if (session_.Journal.Flush()) {
      if (lost)
        (void)claimed->SetAside();
      else
        claimed->Remove();
    }
    return;
  }
}

void ScribbleWindow::TakeRecovered(RecoveredPicture recovered, PointRecorder recorder) {
  const std::optional<JournalPalette> palette = recovered.Palette;
  session_.TakeRecovered(std::move(recovered), std::move(recorder));
  // The palette as after the last stroke or strip click. The repaint that shows the picture
  // keeps its indicators, and the strip redraw after it draws it as it was shown.
  if (palette && strip_.TakePalette(*palette)) session_.RecoveredPalette = palette;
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
  if (!session_.Modified) session_.EndJournal();
  Host().DestroyWindow();
}

void ScribbleWindow::PrepareAbruptEnd() {
  if (session_.Modified)
    session_.Journal.Flush();
  else
    session_.EndJournal();
  WritePalette();
}

}  // namespace pelluma
