#!/usr/bin/env python3
"""Applies each mutant (a change of behaviour that a test must catch) to the
sources, builds the tests of its layer in build/, runs the tests named for it
and says whether they caught it; the sources are restored after each.
    python3 scripts/mutants.py [row numbers]
Needs a configured build/ (scripts/test.sh makes one); build again after
it, as the objects of the last mutant stay in build/ until then."""
import os, subprocess, sys
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
mutants = [
 ("zip directory entry-length bound", "src/book/ZipDirectory.cpp",
  "if (p + 46 + qsizetype(nameLength + extraLength + commentLength) > cd.size()) {", "if (false) {", "book", "ZipDirectory.*"),
 ("self-extractor shift", "src/book/ZipDirectory.cpp",
  "const qint64 shift = endAt - qint64(cdOffset + cdSize);", "const qint64 shift = 0;", "book", "ZipDirectory.*"),
 ("Zip64 extra fields", "src/book/ZipDirectory.cpp", "if (id == 1) {", "if (id == 0xffff) {", "book", "ZipDirectory.*"),
 ("short inflate accepted", "src/book/ZipDirectory.cpp",
  "!= LIBDEFLATE_SUCCESS ||\n        qint64(produced) != where.size)", "!= LIBDEFLATE_SUCCESS)", "book", "ZipDirectory.*"),
 ("stream reader bomb cap", "src/book/StreamReader.cpp",
  "if (bytes.size() + n > maxBytes) return std::nullopt;", "", "book", "StreamReader.*"),
 ("solid cache page cap", "src/book/StreamCache.cpp",
  "declared >= 0 && declared <= limits_.page", "declared >= 0", "book", "StreamCache.*"),
 ("solid cache disk cap", "src/book/StreamCache.cpp",
  "if (diskUsed_ + stored.size > limits_.disk || !SpillFolder()) return;", "if (!SpillFolder()) return;", "book", "StreamCache.*"),
 ("solid cache memory cap", "src/book/StreamCache.cpp",
  "if (memoryUsed_ + stored.size <= limits_.memory) {", "if (true) {", "book", "StreamCache.*:ListArchive.ASolid*"),
 ("listing cache key", "src/book/Book.cpp",
  "if (it->stamp == stamp && it->rule == rule) {", "if (it->stamp == stamp) {", "book", "Book.*"),
 ("listing cache key, through the viewer", "src/book/Book.cpp",
  "if (it->stamp == stamp && it->rule == rule) {", "if (it->stamp == stamp) {", "app", "*MoreFormatsRelists*"),
 ("undo history cap", "src/app/FileActions.cpp",
  "if (done_.size() > kHistoryLength) done_.erase(done_.begin());", "", "app", "FileActionsTest.TheHistory*"),
 ("read-ahead next-page size", "src/render/ImageSlots.cpp",
  "HeldBytes() + SlotBytes(next_) <= readAheadBudget_", "HeldBytes() + SlotBytes(current_) <= readAheadBudget_", "render", "PrefetchTest.ThePageAfter*"),
 ("stored offset not scaled on 2x", "src/input/StripModel.cpp",
  "scroll_.SetOffset(ScrollModel::Clamp(std::llround(units * ratio_)));", "scroll_.SetOffset(units);", "input", "*StripRatio*"),
 ("waiting offset not scaled on a move to 2x", "src/input/StripModel.cpp",
  "scroll_.SetOffset(ScrollModel::Clamp(std::llround(scroll_.Offset() * change)));", "static_cast<void>(0);", "app", "Ratios/DevicePixels*"),
 ("waiting offset not scaled on a move to 2x, strip", "src/input/StripModel.cpp",
  "scroll_.SetOffset(ScrollModel::Clamp(std::llround(scroll_.Offset() * change)));", "static_cast<void>(0);", "input", "*StripRatio*"),
 ("wheel step in window units", "src/app/Viewer.cpp",
  "in.step = input_.step * reader_->Strip().Ratio();", "in.step = input_.step;", "app", "Ratios/DevicePixels*"),
 ("an & of a recent file's name taken for a mnemonic", "src/ui/CMainFrame.cpp",
  "text.replace(QLatin1Char('&'), QStringLiteral(\"&&\"));", "", "ui", "MainFrameTest.RecentFiles*"),
 ("the tenth menu item without its mnemonic", "src/ui/CMainFrame.cpp",
  ": number == 10 ? QStringLiteral(\"1&0\")", ": number == 10 ? QStringLiteral(\"10\")", "ui", "MainFrameTest.RecentFiles*"),
 ("places store openings not taking turns", "src/library/PlaceStore.cpp",
  "const OpeningTurn turn(folder);", "", "library", "PlaceStoreTest.ViewersStartingAtOnce*"),
 ("the PDF child's watch on the viewer", "src/book/PdfChildMain.cpp",
  "pollfd hung{kSocket, POLLRDHUP, 0};", "pollfd hung{-1, POLLRDHUP, 0};", "book", "PdfBook.TheReaderEnds*"),
 ("no keeping of the place when the book changes", "src/app/BookPlaces.cpp",
  "if (pending_ && pending_->book != book) Flush();", "", "app", "BookPlacesTest.TheBookLeft*"),
 ("kept solid pages unpacked again after a restart", "src/book/StreamCache.cpp",
  "!book.pages.count(order) && declared >= 0", "declared >= 0", "book", "StreamCache.*"),
 ("the preview's tear factor", "src/render/PagePreview.cpp",
  "slot.TearFactor = factor;", "slot.TearFactor = 1;", "render", "PrefetchTest.ATornPagesPreview*"),
 ("the overview's Page Down on the last row", "src/app/PageChoice.cpp",
  "return std::min(last, lastRow * columns + index % columns);", "return last;", "app", "MoveInGrid.*"),
 ("a listing waiting for a drawing under way", "src/book/PdfBook.cpp",
  "    }, Turn::Urgent);", "    }, Turn::Wait);", "book", "PdfBook.AListing*"),
 ("a huge PDF page drawn whatever is held", "src/render/Image.cpp",
  "size = WithinRoom(WithinBudget(size), PixelRoom());", "size = WithinRoom(WithinBudget(size), kHeldPixelBudget);", "render", "PixelLedger.*"),
 ("the first PDF page drawn on the window's thread", "src/render/ImageSlots.cpp",
  "(pageOnPool_ || IsDrawnPage(list.PageAt(index)))", "(pageOnPool_)", "render", "PrefetchTest.APageOfABook*"),
 ("the first page decoded on the window's thread", "src/render/ImageSlots.cpp",
  "(pageOnPool_ || IsDrawnPage(list.PageAt(index)))", "(IsDrawnPage(list.PageAt(index)))", "app", "ReadingTest.*"),
 ("the reload waiting for the worker's page", "src/render/ImageSlots.cpp",
  "    if (WorkerFor(list, position)) return true; // shown as it arrives\n    if (inView || !reload.prefetch) {",
  "    if (WorkerFor(list, position)) Collect(list, true);\n    if (inView || !reload.prefetch) {", "app", "*"),
 ("a key's frame left to a later paint", "src/app/Reader.cpp",
  "    // Before the window's first size, its first paint prepares.\n    if (prepared_) Prepare(client_);", "", "ui", "CfolvaneView.*"),
 ("a page lost under a scroll left unloaded", "src/app/Reader.cpp",
  "if ((slots_->PagePending() || slots_->Current().IsEmpty()) && Images().HasCurrent())",
  "if (slots_->PagePending() && Images().HasCurrent())", "app", "ReadingTest.PagesThatFail*"),
 ("an opened list's first page decoded on the window's thread", "src/app/Reader.cpp",
  "slots_->PageOnPool(true);", "slots_->PageOnPool(!pageShown_);", "app", "ReadingTest.AReadingSession*"),
 ("a refit waiting for the page on its way", "src/app/Reader.cpp",
  "    if (!slots_->PagePending()) strip_->KeepPlace(", "    SettlePage();\n    if (true) strip_->KeepPlace(", "app", "ReadingTest.AReadingSession*"),
 ("a scroll waiting for the page on its way", "src/app/Reader.cpp",
  "if (slots_->StandInForPending(Images(), modes_.ParamsFor(client_))) return;", "", "app", "ReadingTest.AScroll*"),
 ("a file written in place, not through a temporary", "src/common/Paths.cpp",
  "temporary = '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);",
  "temporary = name;", "common", "WriteFileWhole.*"),
 ("a thumbnail written in place, not through a temporary", "src/common/Paths.cpp",
  "temporary = '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);",
  "temporary = name;", "library", "ThumbnailCache.*"),
 ("a decode scrolled past not stopped", "src/render/ImageSlots.cpp",
  "if (cancel) running->cancel.store(true, std::memory_order_relaxed);", "static_cast<void>(cancel);", "render", "PrefetchTest.*"),
]
sel = sys.argv[1:] 
for i,(name, f, a, b, layer, filt) in enumerate(mutants):
    if sel and str(i) not in sel: continue
    p = f"{root}/{f}"; s = open(p).read()
    if a not in s:
        print(f"[{i}] {name}: PATTERN NOT FOUND"); continue
    open(p,'w').write(s.replace(a, b, 1))
    try:
        r = subprocess.run(["cmake","--build","build","--target",f"folvane_{layer}_tests"], cwd=root, capture_output=True, text=True)
        if r.returncode != 0:
            print(f"[{i}] {name}: BUILD FAILED"); print(r.stdout[-2000:]); continue
        t = subprocess.run([f"build/tests/folvane_{layer}_tests", f"--gtest_filter={filt}"], cwd=root, capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        print(f"[{i}] {name}: {'KILLED' if t.returncode != 0 else 'SURVIVED'}", flush=True)
    finally:
        open(p,'w').write(s)
