<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About folvane</source>
        <translation>folvane について</translation>
    </message>
    <message>
        <source>folvane %1</source>
        <translation>folvane %1</translation>
    </message>
    <message>
        <source>Reads a folder of images as one continuous strip.</source>
        <translation>フォルダーの画像を一続きの帯として読みます。</translation>
    </message>
    <message>
        <source>If you think this software is cool,</source>
        <translation>このソフトウェアを気に入っていただけたら、</translation>
    </message>
    <message>
        <source>please consider donation(click here), thanks</source>
        <translation>寄付をご検討ください(ここをクリック)。ありがとうございます</translation>
    </message>
</context>
<context>
    <name>CBookmarkDlg</name>
    <message>
        <source>Bookmarks</source>
        <translation>しおり</translation>
    </message>
    <message>
        <source>&amp;Add bookmark</source>
        <translation>しおりを追加(&amp;A)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>&amp;Delete Bookmark</source>
        <translation>しおりを削除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Load Bookmark</source>
        <translation>しおりを開く(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>名前(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Path</source>
        <translation>パス(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation>しおり(&amp;B)</translation>
    </message>
    <message>
        <source>bookmark.ini cannot be read: the bookmark was not added, so that the bookmarks it holds are not lost.</source>
        <translation>bookmark.ini を読めません: 保存されているしおりを失わないよう、しおりは追加しませんでした。</translation>
    </message>
    <message>
        <source>bookmark.ini cannot be read: nothing was deleted.</source>
        <translation>bookmark.ini を読めません: 何も削除しませんでした。</translation>
    </message>
    <message>
        <source>bookmark.ini cannot be written: the bookmark was not added.</source>
        <translation>bookmark.ini に書き込めません: しおりは追加しませんでした。</translation>
    </message>
    <message>
        <source>bookmark.ini cannot be written: the bookmark was not deleted.</source>
        <translation>bookmark.ini に書き込めません: しおりは削除しませんでした。</translation>
    </message>
    <message>
        <source>A name or path with a line break cannot be kept in bookmark.ini: the bookmark was not added.</source>
        <translation>改行を含む名前やパスは bookmark.ini に保存できません: しおりは追加しませんでした。</translation>
    </message>
    <message>
        <source>bookmark.ini holds something other than bookmarks and was left as it is: the bookmark was not added. Move the file away to start a new one.</source>
        <translation>bookmark.ini にしおり以外のものが入っているため、そのままにしました: しおりは追加しませんでした。新しく始めるにはファイルを別の場所へ移してください。</translation>
    </message>
    <message>
        <source>bookmark.ini holds %1 bookmarks, as many as are kept: the bookmark was not added. Delete one to make room.</source>
        <translation>bookmark.ini には保存できる上限の %1 件のしおりがあります: しおりは追加しませんでした。空きを作るには一つ削除してください。</translation>
    </message>
    <message>
        <source>bookmark.ini has changed since the list was shown: nothing was deleted. The list shows the file as it is now.</source>
        <translation>一覧を表示した後に bookmark.ini が変更されました: 何も削除しませんでした。一覧には現在のファイルの内容を表示しています。</translation>
    </message>
    <message>
        <source>empty name</source>
        <translation>名前なし</translation>
    </message>
</context>
<context>
    <name>CKeyConfig</name>
    <message>
        <source>&amp;Previous Image</source>
        <translation>前の画像(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Next Image</source>
        <translation>次の画像(&amp;N)</translation>
    </message>
    <message>
        <source>Scroll &amp;Up</source>
        <translation>上へスクロール(&amp;U)</translation>
    </message>
    <message>
        <source>Scroll &amp;Down</source>
        <translation>下へスクロール(&amp;D)</translation>
    </message>
    <message>
        <source>Pre&amp;vious Folder</source>
        <translation>前のフォルダー(&amp;V)</translation>
    </message>
    <message>
        <source>Next &amp;Folder</source>
        <translation>次のフォルダー(&amp;F)</translation>
    </message>
    <message>
        <source>Pa&amp;ge Up</source>
        <translation>前のページ(&amp;G)</translation>
    </message>
    <message>
        <source>Page Do&amp;wn</source>
        <translation>次のページ(&amp;W)</translation>
    </message>
    <message>
        <source>Toggle Full &amp;Screen</source>
        <translation>全画面の切り替え(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Move File to Path A</source>
        <translation>ファイルをパス A へ移動(&amp;M)</translation>
    </message>
    <message>
        <source>Cop&amp;y File to Path A</source>
        <translation>ファイルをパス A へコピー(&amp;Y)</translation>
    </message>
    <message>
        <source>Move File to Path &amp;B</source>
        <translation>ファイルをパス B へ移動(&amp;B)</translation>
    </message>
    <message>
        <source>Copy F&amp;ile to Path B</source>
        <translation>ファイルをパス B へコピー(&amp;I)</translation>
    </message>
    <message>
        <source>Move Fo&amp;lder to Path A</source>
        <translation>フォルダーをパス A へ移動(&amp;L)</translation>
    </message>
    <message>
        <source>Move Folder &amp;to Path B</source>
        <translation>フォルダーをパス B へ移動(&amp;T)</translation>
    </message>
    <message>
        <source>Key Setting</source>
        <translation>キーの設定</translation>
    </message>
    <message>
        <source>Please press a key</source>
        <translation>キーを押してください</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Standard</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>Recen&amp;t Files</source>
        <translation>最近使ったファイル(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>合わせ方(&amp;F)</translation>
    </message>
    <message>
        <source>Mouse &amp;Wheel</source>
        <translation>マウスホイール(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Auto Slider</source>
        <translation>自動スライド(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>移動(&amp;G)</translation>
    </message>
    <message>
        <source>Recently &amp;Read</source>
        <translation>最近読んだ本(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>%1 — page %2 of %3 — %4</source>
        <translation>%1 — %3 ページ中 %2 ページ — %4</translation>
    </message>
    <message>
        <source>(&amp;none yet)</source>
        <translation>(まだありません)(&amp;N)</translation>
    </message>
    <message>
        <source>%1 - folvane</source>
        <translation>%1 - folvane</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>無題</translation>
    </message>
    <message>
        <source>wrong format</source>
        <translation>不正な形式</translation>
    </message>
</context>
<context>
    <name>CPathDlg</name>
    <message>
        <source>Path Setting</source>
        <translation>パスの設定</translation>
    </message>
    <message>
        <source>Set &amp;Move File to Folder..</source>
        <translation>ファイルの移動先フォルダー(&amp;M)..</translation>
    </message>
    <message>
        <source>Set Co&amp;py File to Folder..</source>
        <translation>ファイルのコピー先フォルダー(&amp;P)..</translation>
    </message>
    <message>
        <source>Set Move Fol&amp;der to Folder..</source>
        <translation>フォルダーの移動先フォルダー(&amp;D)..</translation>
    </message>
    <message>
        <source>Open &amp;Folder</source>
        <translation>開いているフォルダー(&amp;F)</translation>
    </message>
    <message>
        <source>Folder &amp;A</source>
        <translation>フォルダー A(&amp;A)</translation>
    </message>
    <message>
        <source>Folder &amp;B</source>
        <translation>フォルダー B(&amp;B)</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>参照</translation>
    </message>
    <message>
        <source>Please select a path</source>
        <translation>パスを選択してください</translation>
    </message>
</context>
<context>
    <name>CfolvaneView</name>
    <message>
        <source>Looking for images in %1</source>
        <translation>%1 の画像を探しています</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>Browse Folders</source>
        <translation>フォルダーを参照</translation>
    </message>
    <message>
        <source>Browse &amp;Folders...</source>
        <translation>フォルダーを参照(&amp;F)...</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>ファイルを参照</translation>
    </message>
    <message>
        <source>Browse F&amp;iles...</source>
        <translation>ファイルを参照(&amp;I)...</translation>
    </message>
    <message>
        <source>Previous folder</source>
        <translation>前のフォルダー</translation>
    </message>
    <message>
        <source>Pre&amp;vious Folder</source>
        <translation>前のフォルダー(&amp;V)</translation>
    </message>
    <message>
        <source>Next folder</source>
        <translation>次のフォルダー</translation>
    </message>
    <message>
        <source>Next &amp;Folder</source>
        <translation>次のフォルダー(&amp;F)</translation>
    </message>
    <message>
        <source>Use window explorer to open the path containing this image</source>
        <translation>この画像のあるフォルダーをファイルマネージャーで開く</translation>
    </message>
    <message>
        <source>Show in File &amp;Manager</source>
        <translation>ファイルマネージャーで表示(&amp;M)</translation>
    </message>
    <message>
        <source>Fit Image to User detemined Screen Width (Set value in &quot;Display Setting Window&quot;)</source>
        <translation>画像を指定した幅に合わせる(値は「表示の設定」で指定)</translation>
    </message>
    <message>
        <source>Fit to &amp;User Width</source>
        <translation>指定した幅に合わせる(&amp;U)</translation>
    </message>
    <message>
        <source>Fit Image to whole Screen Width</source>
        <translation>画像を画面の幅いっぱいに合わせる</translation>
    </message>
    <message>
        <source>Fit to &amp;Whole Width</source>
        <translation>幅いっぱいに合わせる(&amp;W)</translation>
    </message>
    <message>
        <source>Fit Image to Screen Height</source>
        <translation>画像を画面の高さに合わせる</translation>
    </message>
    <message>
        <source>Fit to Screen &amp;Height</source>
        <translation>画面の高さに合わせる(&amp;H)</translation>
    </message>
    <message>
        <source>Fit Image to Screen Size</source>
        <translation>画像を画面の大きさに合わせる</translation>
    </message>
    <message>
        <source>Fit to Screen &amp;Size</source>
        <translation>画面の大きさに合わせる(&amp;S)</translation>
    </message>
    <message>
        <source>Show Image in Actual Size</source>
        <translation>画像を原寸で表示</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>原寸(&amp;A)</translation>
    </message>
    <message>
        <source>Enter or Escape Full Screen Mode</source>
        <translation>全画面表示に入る、または抜ける</translation>
    </message>
    <message>
        <source>F&amp;ull Screen</source>
        <translation>全画面表示(&amp;U)</translation>
    </message>
    <message>
        <source>Tear image mode: if image width is larger than predefined value, spilt the image into two</source>
        <translation>分割モード: 画像の幅が設定値より大きければ二つに分ける</translation>
    </message>
    <message>
        <source>Tear W&amp;ide Pages</source>
        <translation>横長のページを分割(&amp;I)</translation>
    </message>
    <message>
        <source>Tear image mode: Always Spilt the image into two</source>
        <translation>分割モード: 常に画像を二つに分ける</translation>
    </message>
    <message>
        <source>Tear &amp;Every Page</source>
        <translation>すべてのページを分割(&amp;E)</translation>
    </message>
    <message>
        <source>Open &quot;Display Setting Window&quot;</source>
        <translation>「表示の設定」を開く</translation>
    </message>
    <message>
        <source>&amp;Display Settings...</source>
        <translation>表示の設定(&amp;D)...</translation>
    </message>
    <message>
        <source>Open &quot;Keyboard Shortcut Setting Window&quot;</source>
        <translation>「キーの設定」を開く</translation>
    </message>
    <message>
        <source>&amp;Keyboard Settings...</source>
        <translation>キーの設定(&amp;K)...</translation>
    </message>
    <message>
        <source>Mouse wheel to scroll screen by offset =  step size (defined in &quot;Display Setting Window&quot;)</source>
        <translation>マウスホイールで一歩ぶん(「表示の設定」で指定)スクロール</translation>
    </message>
    <message>
        <source>Wheel: Scroll by &amp;Step</source>
        <translation>ホイール: 一歩ずつスクロール(&amp;S)</translation>
    </message>
    <message>
        <source>Mouse wheel to scroll screen by offset = screen height, (across images)</source>
        <translation>マウスホイールで画面の高さぶんスクロール(画像をまたいで)</translation>
    </message>
    <message>
        <source>Wheel: Scroll by Sc&amp;reen</source>
        <translation>ホイール: 画面ずつスクロール(&amp;R)</translation>
    </message>
    <message>
        <source>Mouse wheel to scroll screen by offset = screen height (within per image)</source>
        <translation>マウスホイールで画面の高さぶんスクロール(画像の中で)</translation>
    </message>
    <message>
        <source>Wheel: Scroll by Screen &amp;within Image</source>
        <translation>ホイール: 画像の中で画面ずつスクロール(&amp;W)</translation>
    </message>
    <message>
        <source>Mouse wheel to change to next/previous image</source>
        <translation>マウスホイールで次/前の画像へ</translation>
    </message>
    <message>
        <source>Wheel: &amp;Next/Previous Image</source>
        <translation>ホイール: 次/前の画像(&amp;N)</translation>
    </message>
    <message>
        <source>Turn Smooth Scroll ON or OFF</source>
        <translation>なめらかなスクロールの入/切</translation>
    </message>
    <message>
        <source>Smoot&amp;h Scroll</source>
        <translation>なめらかなスクロール(&amp;H)</translation>
    </message>
    <message>
        <source>Turn on/off :&quot;Mouse right click will move that (height) position to top of screen&quot;</source>
        <translation>入/切: 右クリックした高さを画面の上端へ移す</translation>
    </message>
    <message>
        <source>Right &amp;Click to Top</source>
        <translation>右クリックで上端へ(&amp;C)</translation>
    </message>
    <message>
        <source>Auto slider: shift the image by screen height</source>
        <translation>自動スライド: 画面の高さずつ画像を送る</translation>
    </message>
    <message>
        <source>Auto Slider by &amp;Screen</source>
        <translation>画面ずつ自動スライド(&amp;S)</translation>
    </message>
    <message>
        <source>Auto slider: shift the image by pre-defined px size</source>
        <translation>自動スライド: 設定したピクセル数ずつ画像を送る</translation>
    </message>
    <message>
        <source>Auto Slider by S&amp;tep</source>
        <translation>一歩ずつ自動スライド(&amp;T)</translation>
    </message>
    <message>
        <source>Loop Image within folder</source>
        <translation>フォルダー内の画像を繰り返す</translation>
    </message>
    <message>
        <source>&amp;Loop within Folder</source>
        <translation>フォルダー内で繰り返す(&amp;L)</translation>
    </message>
    <message>
        <source>Open &quot;Path Setting Window&quot;</source>
        <translation>「パスの設定」を開く</translation>
    </message>
    <message>
        <source>Pa&amp;th Settings...</source>
        <translation>パスの設定(&amp;T)...</translation>
    </message>
    <message>
        <source>Quick move image to the path that you just associated with this button</source>
        <translation>このボタンに割り当てたフォルダーへ画像をすぐ移動</translation>
    </message>
    <message>
        <source>Move Image to &amp;A</source>
        <translation>画像を A へ移動(&amp;A)</translation>
    </message>
    <message>
        <source>Move Image to &amp;B</source>
        <translation>画像を B へ移動(&amp;B)</translation>
    </message>
    <message>
        <source>Quick copy image to the path that you just associated with this button</source>
        <translation>このボタンに割り当てたフォルダーへ画像をすぐコピー</translation>
    </message>
    <message>
        <source>&amp;Copy Image to A</source>
        <translation>画像を A へコピー(&amp;C)</translation>
    </message>
    <message>
        <source>C&amp;opy Image to B</source>
        <translation>画像を B へコピー(&amp;O)</translation>
    </message>
    <message>
        <source>Quick move folder to the path that you just associated with this button</source>
        <translation>このボタンに割り当てたフォルダーへフォルダーをすぐ移動</translation>
    </message>
    <message>
        <source>Move &amp;Folder to A</source>
        <translation>フォルダーを A へ移動(&amp;F)</translation>
    </message>
    <message>
        <source>Move Fol&amp;der to B</source>
        <translation>フォルダーを B へ移動(&amp;D)</translation>
    </message>
    <message>
        <source>Open bookmark window</source>
        <translation>しおりの一覧を開く</translation>
    </message>
    <message>
        <source>&amp;Bookmarks...</source>
        <translation>しおり(&amp;B)...</translation>
    </message>
    <message>
        <source>Display only 1 image on screen, at center position, mousewheel to change to previous/next image</source>
        <translation>画面の中央に画像を一枚だけ表示し、マウスホイールで前/次の画像へ</translation>
    </message>
    <message>
        <source>Single Ima&amp;ge</source>
        <translation>一枚表示(&amp;G)</translation>
    </message>
    <message>
        <source>Clear Recent Open List</source>
        <translation>最近使ったファイルの一覧を消去</translation>
    </message>
    <message>
        <source>&amp;Clear Recent Open List</source>
        <translation>最近使ったファイルを消去(&amp;C)</translation>
    </message>
    <message>
        <source>Open the current path again from its top</source>
        <translation>今のパスを最初から開き直す</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新規(&amp;N)</translation>
    </message>
    <message>
        <source>Open an image file</source>
        <translation>画像ファイルを開く</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>Take back the last move or copy</source>
        <translation>最後の移動またはコピーを取り消す</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>Do again the move or copy last taken back</source>
        <translation>最後に取り消した移動またはコピーをやり直す</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直す(&amp;R)</translation>
    </message>
    <message>
        <source>Choose the printer and the page</source>
        <translation>プリンターと用紙を選ぶ</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>印刷の設定(&amp;R)...</translation>
    </message>
    <message>
        <source>Print what the window shows</source>
        <translation>ウィンドウの表示内容を印刷</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>印刷(&amp;P)...</translation>
    </message>
    <message>
        <source>Show what printing gives</source>
        <translation>印刷結果を表示</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>印刷プレビュー(&amp;V)</translation>
    </message>
    <message>
        <source>Show the program&apos;s version</source>
        <translation>プログラムのバージョンを表示</translation>
    </message>
    <message>
        <source>&amp;About folvane...</source>
        <translation>folvane について(&amp;A)...</translation>
    </message>
    <message>
        <source>Read .jpeg, WebP, AVIF and JPEG XL pages too</source>
        <translation>.jpeg、WebP、AVIF、JPEG XL のページも読む</translation>
    </message>
    <message>
        <source>&amp;More Formats</source>
        <translation>その他の形式(&amp;M)</translation>
    </message>
    <message>
        <source>Open every book where it was left</source>
        <translation>どの本も前回読んだところから開く</translation>
    </message>
    <message>
        <source>&amp;Remember Where I Was in Every Book</source>
        <translation>本ごとに読んだ位置を覚える(&amp;R)</translation>
    </message>
    <message>
        <source>Forget where every book was left</source>
        <translation>すべての本の読んだ位置を忘れる</translation>
    </message>
    <message>
        <source>&amp;Clear Reading History</source>
        <translation>読書履歴を消去(&amp;C)</translation>
    </message>
    <message>
        <source>Show the next page</source>
        <translation>次のページを表示</translation>
    </message>
    <message>
        <source>&amp;Next Page</source>
        <translation>次のページ(&amp;N)</translation>
    </message>
    <message>
        <source>Show the previous page</source>
        <translation>前のページを表示</translation>
    </message>
    <message>
        <source>&amp;Previous Page</source>
        <translation>前のページ(&amp;P)</translation>
    </message>
    <message>
        <source>Show the first page of the folder</source>
        <translation>フォルダーの最初のページを表示</translation>
    </message>
    <message>
        <source>F&amp;irst Page</source>
        <translation>最初のページ(&amp;I)</translation>
    </message>
    <message>
        <source>Show the last page of the folder</source>
        <translation>フォルダーの最後のページを表示</translation>
    </message>
    <message>
        <source>&amp;Last Page</source>
        <translation>最後のページ(&amp;L)</translation>
    </message>
    <message>
        <source>Show a page of the folder by its number</source>
        <translation>番号を指定してフォルダーのページを表示</translation>
    </message>
    <message>
        <source>&amp;Go to Page...</source>
        <translation>ページへ移動(&amp;G)...</translation>
    </message>
    <message>
        <source>Show the folder&apos;s pages as thumbnails, to pick one</source>
        <translation>フォルダーのページをサムネイルで表示して選ぶ</translation>
    </message>
    <message>
        <source>Page &amp;Overview</source>
        <translation>ページ一覧(&amp;O)</translation>
    </message>
    <message>
        <source>Quit folvane</source>
        <translation>folvane を終了</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>ツールバーの表示/非表示</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>ツールバー(&amp;T)</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>ステータスバーの表示/非表示</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>ステータスバー(&amp;S)</translation>
    </message>
    <message>
        <source>page number </source>
        <translation>ページ番号 </translation>
    </message>
</context>
<context>
    <name>GoToPageDlg</name>
    <message>
        <source>Go to Page</source>
        <translation>ページへ移動</translation>
    </message>
    <message>
        <source>&amp;Page (1 to %1):</source>
        <translation>ページ(&amp;P) (1～%1):</translation>
    </message>
</context>
<context>
    <name>PageChoice</name>
    <message>
        <source>Type the number of a page.</source>
        <translation>ページの番号を入力してください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a page number.</source>
        <translation>「%1」はページ番号ではありません。</translation>
    </message>
    <message>
        <source>There is no page %1: this folder has one page.</source>
        <translation>%1 ページはありません: このフォルダーは 1 ページです。</translation>
    </message>
    <message>
        <source>There is no page %1: the pages are 1 to %2.</source>
        <translation>%1 ページはありません: ページは 1～%2 です。</translation>
    </message>
</context>
<context>
    <name>PageOverviewDlg</name>
    <message>
        <source>Page Overview</source>
        <translation>ページ一覧</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>%1 is locked. &amp;Password:</source>
        <translation>%1 はロックされています。パスワード(&amp;P):</translation>
    </message>
</context>
<context>
    <name>ResizeDlg</name>
    <message>
        <source>Display Setting</source>
        <translation>表示の設定</translation>
    </message>
    <message>
        <source>Nearest</source>
        <translation>最近傍</translation>
    </message>
    <message>
        <source> Linear</source>
        <translation> 線形</translation>
    </message>
    <message>
        <source> Cubic</source>
        <translation> 3 次</translation>
    </message>
    <message>
        <source>Image Resize &amp;Method:</source>
        <translation>画像の拡大縮小の方法(&amp;M):</translation>
    </message>
    <message>
        <source>Resize &amp;scaling (% of screen):</source>
        <translation>拡大率(&amp;S) (画面の %):</translation>
    </message>
    <message>
        <source>&amp;Divide into two halves (up and down)
if image width is larger than</source>
        <translation>画像の幅が次より大きければ
上下二つに分割(&amp;D)</translation>
    </message>
    <message>
        <source>if &gt; 1, uint is px 
if &lt;1, unit is % of screen height</source>
        <translation>1 より大きければ単位はピクセル
1 未満なら画面の高さに対する割合</translation>
    </message>
    <message>
        <source>Scroll &amp;up/down offset:</source>
        <translation>上下スクロールの量(&amp;U):</translation>
    </message>
    <message>
        <source>Over&amp;lap during scroll:</source>
        <translation>スクロール時の重なり(&amp;L):</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Auto slider</source>
        <translation>自動スライド</translation>
    </message>
    <message>
        <source>Auto Next Page &amp;Timer</source>
        <translation>次のページへのタイマー(&amp;T)</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ミリ秒</translation>
    </message>
    <message>
        <source>Auto Next Page Timer suggested value is 500.</source>
        <translation>タイマーのおすすめの値は 500 です。</translation>
    </message>
    <message>
        <source>In case of &quot;Auto scroll&quot;: 
Timer will be set to give same time interval for a page as &quot;Auto next page&quot;</source>
        <translation>自動スクロールの場合:
一ページにかける時間が自動ページ送りと同じになるようタイマーを設定します</translation>
    </message>
    <message>
        <source>Enter an integer between 0 and 400.</source>
        <translation>0 から 400 までの整数を入力してください。</translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation>整数を入力してください。</translation>
    </message>
    <message>
        <source>Enter an integer between 0 and 10000000.</source>
        <translation>0 から 10000000 までの整数を入力してください。</translation>
    </message>
    <message>
        <source>Enter a number.</source>
        <translation>数値を入力してください。</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>No folder is set for this key: choose one in Path Settings.</source>
        <translation>このキーにはフォルダーが設定されていません: 「パスの設定」で選んでください。</translation>
    </message>
    <message>
        <source>Action Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>FAT volumes cannot hold the name %1: they refuse &quot; * : &lt; &gt; ? \ | and a name ending in a dot or a space.</source>
        <translation>FAT ボリュームには %1 という名前を置けません: &quot; * : &lt; &gt; ? \ | と、ピリオドや空白で終わる名前は使えません。</translation>
    </message>
    <message>
        <source>%1 is already in %2: nothing was replaced.</source>
        <translation>%1 はすでに %2 にあります: 何も置き換えませんでした。</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>フォルダー %1 はありません。</translation>
    </message>
    <message>
        <source>%1 is no longer there.</source>
        <translation>%1 はもうありません。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be written to.</source>
        <translation>フォルダー %1 には書き込めません。</translation>
    </message>
    <message>
        <source>The disk holding %1 is full.</source>
        <translation>%1 のあるディスクがいっぱいです。</translation>
    </message>
    <message>
        <source>%1 is on another drive: a folder moves only within one drive.</source>
        <translation>%1 は別のドライブにあります: フォルダーは同じドライブの中でしか移動できません。</translation>
    </message>
    <message>
        <source>A folder cannot be moved into itself.</source>
        <translation>フォルダーをそれ自身の中へは移動できません。</translation>
    </message>
    <message>
        <source>%1 could not be put in %2: %3</source>
        <translation>%1 を %2 に置けませんでした: %3</translation>
    </message>
    <message>
        <source>Action Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>A page of a TIFF of several pages is not a file: it cannot be moved or copied on its own. Move the whole book instead.</source>
        <translation>複数ページの TIFF のページはファイルではありません。単独で移動やコピーはできません。代わりに本全体を移動してください。</translation>
    </message>
    <message>
        <source>A page of a PDF is not a file: it cannot be moved or copied on its own. Move the whole book instead.</source>
        <translation>PDF のページはファイルではないため、単独では移動もコピーもできません。本ごと移動してください。</translation>
    </message>
    <message>
        <source>A page inside an archive is never moved out of it: the archive is never changed. Copy the page out, or move the whole book.</source>
        <translation>アーカイブの中のページを外へ移動することはありません: アーカイブは決して変更しません。ページをコピーするか、本ごと移動してください。</translation>
    </message>
    <message>
        <source>Moved.</source>
        <translation>移動しました。</translation>
    </message>
    <message>
        <source>Copied.</source>
        <translation>コピーしました。</translation>
    </message>
    <message>
        <source>The copy %1 has changed since it was made: it was kept.</source>
        <translation>コピー %1 は作成後に変更されているため、残しました。</translation>
    </message>
    <message>
        <source>Undone.</source>
        <translation>元に戻しました。</translation>
    </message>
    <message>
        <source>Redone.</source>
        <translation>やり直しました。</translation>
    </message>
    <message>
        <source>Move %1 to %2</source>
        <translation>%1 を %2 へ移動</translation>
    </message>
    <message>
        <source>Copy %1 to %2</source>
        <translation>%1 を %2 へコピー</translation>
    </message>
    <message>
        <source>Move Folder %1 to %2</source>
        <translation>フォルダー %1 を %2 へ移動</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>元に戻す(&amp;U): %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>やり直す(&amp;R): %1</translation>
    </message>
    <message>
        <source>1 page needs a password and is passed over</source>
        <translation>1 ページはパスワードが必要なため飛ばします</translation>
    </message>
    <message>
        <source>%1 pages need a password and are passed over</source>
        <translation>%1 ページはパスワードが必要なため飛ばします</translation>
    </message>
    <message>
        <source>1 page cannot be read and is passed over</source>
        <translation>1 ページは読めないため飛ばします</translation>
    </message>
    <message>
        <source>%1 pages cannot be read and are passed over</source>
        <translation>%1 ページは読めないため飛ばします</translation>
    </message>
    <message>
        <source>needs a password: open it again to type it</source>
        <translation>パスワードが必要です: 入力するにはもう一度開いてください</translation>
    </message>
    <message>
        <source>needs a password: even the names of its pages are locked</source>
        <translation>パスワードが必要です: ページの名前までロックされています</translation>
    </message>
    <message>
        <source>damaged: the pages after the damage are missing</source>
        <translation>破損しています: 破損箇所より後のページはありません</translation>
    </message>
    <message>
        <source>damaged: a page could not be drawn</source>
        <translation>破損しています: 描画できないページがあります</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>読めません: %1</translation>
    </message>
    <message>
        <source>%1 pages are shown as opened: View &gt; More Formats reads them all</source>
        <translation>%1 のページは開いたものとして表示しています: 表示 &gt; その他の形式ですべて読みます</translation>
    </message>
    <message>
        <source>this folder also holds %1 pages: View &gt; More Formats reads them</source>
        <translation>このフォルダーには %1 のページもあります: 表示 &gt; その他の形式で読みます</translation>
    </message>
    <message>
        <source>  [decoded at %1 x %2: the whole page needs more than %3 MiB]</source>
        <translation>  [%1 x %2 でデコード: ページ全体には %3 MiB より多く必要です]</translation>
    </message>
    <message>
        <source>This folder holds %1 pages: View &gt; More Formats reads them</source>
        <translation>このフォルダーには %1 のページがあります: 表示 &gt; その他の形式で読みます</translation>
    </message>
    <message>
        <source>cannot be read: it is not a regular file</source>
        <translation>読めません: 通常のファイルではありません</translation>
    </message>
    <message>
        <source>No images in %1</source>
        <translation>%1 に画像はありません</translation>
    </message>
    <message>
        <source>To open a book: Browse Folders (the first toolbar button),
File &gt; Open..., or drop a folder here.</source>
        <translation>本を開くには: フォルダーを参照(ツールバーの最初のボタン)、
ファイル &gt; 開く...、またはここへフォルダーをドロップします。</translation>
    </message>
    <message>
        <source>All files (*);;JPEG files (*.jpg *.jpeg *.jpe *.jfif);;Png files (*.png);;Bitmap files (*.bmp *.dib *.rle);;All image file (*.jpg *.jpeg *.jpe *.jfif *.png *.bmp *.dib *.rle);;Books (*.cbz *.zip *.cbr *.rar *.cb7 *.7z *.cbt *.tar *.pdf);;PDF files (*.pdf)</source>
        <translation>すべてのファイル (*);;JPEG ファイル (*.jpg *.jpeg *.jpe *.jfif);;PNG ファイル (*.png);;ビットマップ ファイル (*.bmp *.dib *.rle);;すべての画像ファイル (*.jpg *.jpeg *.jpe *.jfif *.png *.bmp *.dib *.rle);;本 (*.cbz *.zip *.cbr *.rar *.cb7 *.7z *.cbt *.tar *.pdf);;PDF ファイル (*.pdf)</translation>
    </message>
    <message>
        <source>WebP, AVIF and JPEG XL files (*.webp *.avif *.jxl)</source>
        <translation>WebP、AVIF、JPEG XL ファイル (*.webp *.avif *.jxl)</translation>
    </message>
    <message>
        <source>File path is too long and it is not supported.</source>
        <translation>ファイルのパスが長すぎるため扱えません。</translation>
    </message>
    <message>
        <source>Book places are not kept: the SQLite driver of Qt is missing.</source>
        <translation>本の読んだ位置は保存されません: Qt の SQLite ドライバーがありません。</translation>
    </message>
    <message>
        <source>Book places are not kept: %1 cannot be opened (%2).</source>
        <translation>本の読んだ位置は保存されません: %1 を開けません (%2)。</translation>
    </message>
    <message>
        <source>Book places are not kept: %1 is damaged.</source>
        <translation>本の読んだ位置は保存されません: %1 が破損しています。</translation>
    </message>
    <message>
        <source>Book places are not kept this time: %1 is damaged and was put aside as %2.</source>
        <translation>今回は本の読んだ位置を保存しません: %1 が破損していたため %2 として退避しました。</translation>
    </message>
    <message>
        <source>Book places are not kept: %1 cannot be written (%2).</source>
        <translation>本の読んだ位置は保存されません: %1 に書き込めません (%2)。</translation>
    </message>
    <message>
        <source>Book places are kept for this run only: %1 is a link.</source>
        <translation>本の読んだ位置は今回の実行中だけ保持されます: %1 はリンクです。</translation>
    </message>
    <message>
        <source>Book places are kept for this run only: %1 is not the viewer&apos;s own file.</source>
        <translation>本の読んだ位置は今回の実行中だけ保持されます: %1 はこのプログラムのファイルではありません。</translation>
    </message>
    <message>
        <source>Book places are read but not kept: %1 cannot be written.</source>
        <translation>本の読んだ位置は読み込まれますが保存されません: %1 に書き込めません。</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Reads a folder of images as one continuous vertical strip.
Books in archives (.cbz .zip .cbr .rar .cb7 .7z .cbt .tar) and PDF files
read like folders.

Keys: Up and Down scroll, Page Up and Page Down page, Left and Right turn
the page, keypad 1 and 2 or Ctrl+Page Down and Ctrl+Page Up go to the
next and previous folder or chapter, Home and End the first and last
page, Ctrl+G a page by its number, Ctrl+T the page overview, Delete
full screen.</source>
        <translation>フォルダーの画像を縦に一続きの帯として読みます。
アーカイブの本 (.cbz .zip .cbr .rar .cb7 .7z .cbt .tar) と PDF ファイルも
フォルダーと同じように読めます。

キー: 上下でスクロール、Page Up と Page Down でページ単位、左右でページを
めくります。テンキーの 1 と 2、または Ctrl+Page Down と Ctrl+Page Up で次/前の
フォルダーや章へ、Home と End で最初/最後のページへ、Ctrl+G で番号を指定して
ページへ、Ctrl+T でページ一覧、
Delete で全画面表示を切り替えます。</translation>
    </message>
    <message>
        <source>An image file, a folder, a book (an archive), or a page in a book (book.cbz/ch1/p01.jpg) to open.</source>
        <translation>開く画像ファイル、フォルダー、本(アーカイブ)、または本の中のページ (book.cbz/ch1/p01.jpg)。</translation>
    </message>
</context>
</TS>
