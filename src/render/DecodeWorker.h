#pragma once

#include "render/SlotFit.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// What a decode works with, whoever runs it.
struct DecodeTools {
    BufferPool& pool;
    std::atomic<int>& decodes;
};

// Decodes the page into the slot, torn as its steps say, its source held
// for a later fit; false, with the slot empty, when it does not decode.
bool DecodeSlot(ImageSlot& slot, const PageRequest& request, const DecodeTools& tools);
// Decodes the first entry from position on that decodes, the pages of
// book (null: a folder's files); the failures before it are counted.
int LoadFirstDecodable(ImageSlot& slot, const QStringList& paths, const std::shared_ptr<const Book>& book,
                       int position, const LoadParams& params, const DecodeTools& tools);

// Runs task on the decode pool: a few threads, made when first needed; a
// task past them waits its turn. Counted among
// the running decodes from now until it returns and what it held is gone.
void RunOnDecodePool(std::function<void()> task);
// Runs a small task whose result the window shows as soon as it is made (a
// preview's picture) on a thread of its own at the window's priority;
// shown (the window waits for it now) before those queued. Counted as a
// decode task is.
void RunForTheWindow(std::function<void()> task, bool shown);
int RunningDecodeTasks();
// Blocks until done() holds (or, untilEnd, the process is ending); woken as
// each decode task ends, never polling.
void AwaitDecodeTask(const std::function<bool()>& done, bool untilEnd);
// The process is ending: waits for a worker's page give up.
void EndDecodeTaskWaits();
// At the end of a process with no decode running: the pool's threads end
// and are joined; nothing more is decoded.
void JoinDecodeThreads();
bool DecodeWaitsEnded();
