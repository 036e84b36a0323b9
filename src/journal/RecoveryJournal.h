// The running window's recovery journal: after every finished stroke the window hands over
// the picture and the point buffer. A step of a few KB is written into the journal file before
// Record returns (the page cache outlives a killed process); a large picture's fresh file, and
// a step that would wait for the writer thread writing one, are queued for it; a sync thread
// puts everything on disk, so that painting never waits for the disk. After Save, New and Open
// the writer thread writes the picture into a fresh file that takes its journal name only with
// the next step, so the window goes on at once and the first stroke after them is in a journal
// when Record returns (waiting for the writer only if it is finished before the picture is).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/PointRecorder.h"
#include "journal/JournalFiles.h"
#include "journal/JournalFormat.h"

namespace pelluma {

class RecoveryJournal {
 public:
  // Nothing is written until the first Record.
  explicit RecoveryJournal(std::filesystem::path folder = JournalFolder());
  // Writes and syncs what is queued and keeps the file: an end without End is recoverable.
  ~RecoveryJournal();
  RecoveryJournal(const RecoveryJournal&) = delete;
  RecoveryJournal& operator=(const RecoveryJournal&) = delete;

  // After every finished stroke and every take-back. Takes what changed since the last call
  // (new records, shared with the picture; a copy of the buffer; a new name) and writes it into
  // the file when the writer thread is idle, else queues it; the first call after construction
  // or End (not Restart) begins a file holding the whole picture, left to the writer thread
  // unless the picture is small. The first call after a Restart waits until the writer has
  // written the Restart's picture. `palette`, when given, is kept with the step whenever it
  // changed (and in a fresh file).
  void Record(const PictureDocument& picture, const PointRecorder& recorder, const std::string& fileName, bool untitled,
              const JournalPalette* palette = nullptr);
  // Before the Record of an undo or redo: the picture's records from `first` on are not the ones
  // sent, so the next step drops them from the journal and sends the present ones.
  void RecordsReplaced(int first);
  // Save, New, Open and a Quit answered No: nothing is left to recover, so the file is removed.
  // Steps still queued are dropped, and a large write under way stops within a piece of about
  // a megabyte. Returns once the file is gone.
  void End();
  // Save, New and Open, where painting goes on: End, except that the old file is only renamed
  // to a name no start offers back (removing a file of a large picture takes tens of
  // milliseconds) and removed by the sync thread (Flush waits for that too); then the picture
  // (the one now current) is handed to the writer thread, which writes it into a fresh file
  // that stays unnamed (nothing to recover, and the start-up sweep removes it once its lock is
  // free) until the next Record appends its step and names it. The step shares the picture's
  // records (they never change), so the window's thread pays a few pointers per record, and the
  // picture may change or go at once. Returns once the old journal is gone. A failure is told
  // as a failed write.
  void Restart(const PictureDocument& picture, const PointRecorder& recorder, const std::string& fileName,
               bool untitled, const JournalPalette* palette = nullptr);
  // Waits until every step recorded so far is on disk; false when the journal could not be
  // written (TakeFailure tells why).
  bool Flush();
  // A failure to write, as a sentence for a message box: given once when writing starts to
  // fail, and again only after a success. The journal starts a fresh file at the next Record.
  std::optional<std::string> TakeFailure();
  // The journal file, or empty while there is none.
  std::filesystem::path CurrentPath() const;

 private:
  struct Step {
    bool Begin = false;    // a fresh file: the whole picture, then this step's state
    bool Unnamed = false;  // a Restart's fresh file, named by the first step written after it
    int BaseCapacity = 0;
    int GrowthStep = 0;
    std::optional<PictureName> Name;
    std::optional<JournalPalette> Palette;
    int FirstIndex = 0;
    bool Truncate = false;  // the records from FirstIndex on are dropped before this step's
    std::vector<SharedRecord> Records;
    int RecordCount = 0;
    int Capacity = 0;
    PendingBuffer Pending;
  };

  // A journal file the writer holds open, with its lock.
  struct OpenFile {
    FileHandle File;
    std::filesystem::path Path;         // its name now
    std::filesystem::path PendingName;  // while a Restart's file is unnamed: the journal name it takes
    std::uint32_t Serial = 0;           // of the next frame
    std::uint64_t Written = 0;          // bytes
    std::uint64_t GoodSize = 0;         // bytes after the last batch written whole
  };

  // What the sync thread does after a batch was written: the file on disk, then the journal
  // file it replaced removed (its lock held until then, so that no one takes it for an orphan).
  struct SyncJob {
    FileHandle File;             // a duplicate of the journal file's descriptor; closed when none was open
    std::filesystem::path Path;  // the journal file's, for the reason of a failure
    OpenFile Replaced;
    std::uint64_t Steps = 0;
    bool NewName = false;     // a fresh file was named: the folder is synced too
    std::uint64_t Batch = 0;  // the batch's number, in the order batches were written
    bool Wrote = false;       // a step of it was written (not only skipped after a failure)
  };

  // A batch of steps as written: the reason on failure, else what is left to sync in `Job`
  // (nothing when an End stopped it).
  struct BatchResult {
    std::string Error;
    SyncJob Job;
    std::uint64_t Steps = 0;
  };

  // The step of the picture as it is now: the whole picture when `begin`, else what changed
  // since the last step. Window thread only.
  Step NextStep(const PictureDocument& picture, const PointRecorder& recorder, const PictureName& name,
                const JournalPalette* palette, bool begin);
  // End's work; `removeLater` as Restart has it.
  void Stop(bool removeLater);
  // The writer's part of it: the file is no journal any more when this returns. Called with
  // `lock` (of mutex_) held, which it lets go while it holds fileMutex_.
  void EndFile(bool removeLater, std::unique_lock<std::mutex>& lock);
  void WriterLoop();
  void SyncLoop();
  // A build without threads (PELLUMA_SINGLE_THREAD, the web page) does the writer's and the
  // sync thread's work on the window's thread: the loops then return where they would wait,
  // and WorkHere runs them after every call that gives them work.
#if PELLUMA_SINGLE_THREAD
  static constexpr bool SingleThread = true;
#else
  static constexpr bool SingleThread = false;
#endif
  template <class Ready>
  bool Await(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, Ready ready);
  // Waits on done_ for `ready`, with the loops run here first when there are no threads.
  template <class Ready>
  void AwaitDone(std::unique_lock<std::mutex>& lock, Ready ready);
  void WorkHere();
  // A write or sync of batch `batch` failed: told, and the next step begins a fresh file. Under mutex_.
  void Failed(const std::string& error, std::uint64_t batch);
  // Under fileMutex_.
  BatchResult WriteBatch(const std::deque<Step>& batch);
  // The sync job of a written batch to the sync thread, or its failure told. Under mutex_.
  void HandOver(BatchResult written);
  // Encodes the step's frames and writes them in pieces, so that a whole picture needs no second
  // copy in memory and an End can stop it between pieces: the reason on failure, "stopped"
  // set when an End stopped it. Under fileMutex_.
  Status WriteStep(const Step& step, bool& stopped);
  // A fresh, locked file with its header in current_, named at once or (for Restart) left under
  // its being-made name until its first step.
  Status StartFile(bool named);
  // Gives a Restart's file its journal name once a step is in it. Under fileMutex_.
  Status NameFile(SyncJob& job);

  const std::filesystem::path folder_;

  // Window thread only.
  bool started_ = false;
  int recordsSent_ = 0;
  bool truncate_ = false;  // the next step drops the records from recordsSent_ on first
  PictureName nameSent_;
  std::optional<JournalPalette> paletteSent_;

  // Lock order: mutex_ may be held while fileMutex_ is taken, never the other way round (the
  // window thread only tries fileMutex_ under mutex_). The writer takes fileMutex_ before it
  // lets go of mutex_ with a batch, so a step written by Record never overtakes a queued one.

  // Shared, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Step> queue_;
  std::uint64_t queued_ = 0;    // steps ever queued
  std::uint64_t finished_ = 0;  // steps written and synced, dropped or failed
  bool endWanted_ = false;
  bool removeLater_ = false;               // with endWanted_: the file is hidden, and removed by the sync thread
  std::atomic<bool> stopWriting_ = false;  // set with endWanted_: the batch being written is not wanted
  bool stop_ = false;
  bool restartWanted_ = false;   // a write failed; the next step must begin a fresh file
  bool restartPending_ = false;  // a Restart's picture is queued or being written
  bool failedSinceFlush_ = false;
  // Writing fails: told once, until a batch written after the last failure reaches the disk (a
  // sync of an earlier batch may end after a later batch failed).
  bool failing_ = false;
  std::uint64_t failedBatch_ = 0;  // the latest batch that failed
  std::optional<std::string> failure_;
  std::condition_variable syncWake_;
  std::deque<SyncJob> syncJobs_;
  bool syncStop_ = false;

  // The open file, under fileMutex_: the writer's, or Record's while the writer is idle.
  mutable std::mutex fileMutex_;
  OpenFile current_;
  bool broken_ = false;        // steps are dropped until a fresh file begins
  std::uint64_t batches_ = 0;  // written so far

  std::thread writer_;
  std::thread syncer_;
};

}  // namespace pelluma
