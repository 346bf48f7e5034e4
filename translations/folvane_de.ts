<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About folvane</source>
        <translation>Über folvane</translation>
    </message>
    <message>
        <source>folvane %1</source>
        <translation>folvane %1</translation>
    </message>
    <message>
        <source>Reads a folder of images as one continuous strip.</source>
        <translation>Liest einen Ordner voller Bilder als einen durchgehenden Streifen.</translation>
    </message>
    <message>
        <source>If you think this software is cool,</source>
        <translation>Wenn Ihnen dieses Programm gefällt,</translation>
    </message>
    <message>
        <source>please consider donation(click here), thanks</source>
        <translation>denken Sie bitte an eine Spende (hier klicken). Danke!</translation>
    </message>
</context>
<context>
    <name>CBookmarkDlg</name>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>&amp;Add bookmark</source>
        <translation>Lesezeichen &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>&amp;Delete Bookmark</source>
        <translation>Lesezeichen lös&amp;chen</translation>
    </message>
    <message>
        <source>&amp;Load Bookmark</source>
        <translation>Lesezeichen ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>&amp;Path</source>
        <translation>&amp;Pfad</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation>&amp;Lesezeichen</translation>
    </message>
    <message>
        <source>bookmark.ini cannot be read: the bookmark was not added, so that the bookmarks it holds are not lost.</source>
        <translation>bookmark.ini kann nicht gelesen werden: Das Lesezeichen wurde nicht hinzugefügt, damit die darin gespeicherten Lesezeichen nicht verloren gehen.</translation>
    </message>
    <message>
        <source>bookmark.ini cannot be read: nothing was deleted.</source>
        <translation>bookmark.ini kann nicht gelesen werden: Es wurde nichts gelöscht.</translation>
    </message>
    <message>
        <source>bookmark.ini cannot be written: the bookmark was not added.</source>
        <translation>bookmark.ini kann nicht geschrieben werden: Das Lesezeichen wurde nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>bookmark.ini cannot be written: the bookmark was not deleted.</source>
        <translation>bookmark.ini kann nicht geschrieben werden: Das Lesezeichen wurde nicht gelöscht.</translation>
    </message>
    <message>
        <source>A name or path with a line break cannot be kept in bookmark.ini: the bookmark was not added.</source>
        <translation>Ein Name oder Pfad mit Zeilenumbruch kann nicht in bookmark.ini gespeichert werden: Das Lesezeichen wurde nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>bookmark.ini holds something other than bookmarks and was left as it is: the bookmark was not added. Move the file away to start a new one.</source>
        <translation>bookmark.ini enthält etwas anderes als Lesezeichen und wurde unverändert gelassen: Das Lesezeichen wurde nicht hinzugefügt. Verschieben Sie die Datei, um eine neue anzulegen.</translation>
    </message>
    <message>
        <source>bookmark.ini holds %1 bookmarks, as many as are kept: the bookmark was not added. Delete one to make room.</source>
        <translation>bookmark.ini enthält %1 Lesezeichen, so viele wie gespeichert werden: Das Lesezeichen wurde nicht hinzugefügt. Löschen Sie eines, um Platz zu schaffen.</translation>
    </message>
    <message>
        <source>bookmark.ini has changed since the list was shown: nothing was deleted. The list shows the file as it is now.</source>
        <translation>bookmark.ini hat sich geändert, seit die Liste angezeigt wurde: Es wurde nichts gelöscht. Die Liste zeigt die Datei jetzt, wie sie ist.</translation>
    </message>
    <message>
        <source>empty name</source>
        <translation>leerer Name</translation>
    </message>
</context>
<context>
    <name>CKeyConfig</name>
    <message>
        <source>&amp;Previous Image</source>
        <translation>&amp;Vorheriges Bild</translation>
    </message>
    <message>
        <source>&amp;Next Image</source>
        <translation>&amp;Nächstes Bild</translation>
    </message>
    <message>
        <source>Scroll &amp;Up</source>
        <translation>Nach o&amp;ben scrollen</translation>
    </message>
    <message>
        <source>Scroll &amp;Down</source>
        <translation>Nach &amp;unten scrollen</translation>
    </message>
    <message>
        <source>Pre&amp;vious Folder</source>
        <translation>Vorheri&amp;ger Ordner</translation>
    </message>
    <message>
        <source>Next &amp;Folder</source>
        <translation>Nächster Or&amp;dner</translation>
    </message>
    <message>
        <source>Pa&amp;ge Up</source>
        <translation>Seite &amp;hoch</translation>
    </message>
    <message>
        <source>Page Do&amp;wn</source>
        <translation>Seite &amp;runter</translation>
    </message>
    <message>
        <source>Toggle Full &amp;Screen</source>
        <translation>Vollbild &amp;ein/aus</translation>
    </message>
    <message>
        <source>&amp;Move File to Path A</source>
        <translation>Datei nach Pfad A ver&amp;schieben</translation>
    </message>
    <message>
        <source>Cop&amp;y File to Path A</source>
        <translation>Datei nach Pfad A &amp;kopieren</translation>
    </message>
    <message>
        <source>Move File to Path &amp;B</source>
        <translation>Datei nach &amp;Pfad B verschieben</translation>
    </message>
    <message>
        <source>Copy F&amp;ile to Path B</source>
        <translation>Datei nach Pfad B kop&amp;ieren</translation>
    </message>
    <message>
        <source>Move Fo&amp;lder to Path A</source>
        <translation>Ordner na&amp;ch Pfad A verschieben</translation>
    </message>
    <message>
        <source>Move Folder &amp;to Path B</source>
        <translation>Ordner nach P&amp;fad B verschieben</translation>
    </message>
    <message>
        <source>Key Setting</source>
        <translation>Tasteneinstellungen</translation>
    </message>
    <message>
        <source>Please press a key</source>
        <translation>Bitte eine Taste drücken</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Recen&amp;t Files</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Anpassen</translation>
    </message>
    <message>
        <source>Mouse &amp;Wheel</source>
        <translation>&amp;Mausrad</translation>
    </message>
    <message>
        <source>&amp;Auto Slider</source>
        <translation>Automatisch &amp;blättern</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>Recently &amp;Read</source>
        <translation>&amp;Kürzlich gelesen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>%1 — page %2 of %3 — %4</source>
        <translation>%1 — Seite %2 von %3 — %4</translation>
    </message>
    <message>
        <source>(&amp;none yet)</source>
        <translation>(&amp;noch keine)</translation>
    </message>
    <message>
        <source>%1 - folvane</source>
        <translation>%1 - folvane</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>wrong format</source>
        <translation>falsches Format</translation>
    </message>
</context>
<context>
    <name>CPathDlg</name>
    <message>
        <source>Path Setting</source>
        <translation>Pfadeinstellungen</translation>
    </message>
    <message>
        <source>Set &amp;Move File to Folder..</source>
        <translation>Zielordner zum &amp;Verschieben von Dateien..</translation>
    </message>
    <message>
        <source>Set Co&amp;py File to Folder..</source>
        <translation>Zielordner zum &amp;Kopieren von Dateien..</translation>
    </message>
    <message>
        <source>Set Move Fol&amp;der to Folder..</source>
        <translation>Zielordner zum Verschieben von Or&amp;dnern..</translation>
    </message>
    <message>
        <source>Open &amp;Folder</source>
        <translation>&amp;Geöffneter Ordner</translation>
    </message>
    <message>
        <source>Folder &amp;A</source>
        <translation>O&amp;rdner A</translation>
    </message>
    <message>
        <source>Folder &amp;B</source>
        <translation>Ordner &amp;B</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Please select a path</source>
        <translation>Bitte einen Pfad wählen</translation>
    </message>
</context>
<context>
    <name>CfolvaneView</name>
    <message>
        <source>Looking for images in %1</source>
        <translation>Suche nach Bildern in %1</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>Browse Folders</source>
        <translation>Ordner durchsuchen</translation>
    </message>
    <message>
        <source>Browse &amp;Folders...</source>
        <translation>&amp;Ordner durchsuchen...</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>Dateien durchsuchen</translation>
    </message>
    <message>
        <source>Browse F&amp;iles...</source>
        <translation>&amp;Dateien durchsuchen...</translation>
    </message>
    <message>
        <source>Previous folder</source>
        <translation>Vorheriger Ordner</translation>
    </message>
    <message>
        <source>Pre&amp;vious Folder</source>
        <translation>Vorheri&amp;ger Ordner</translation>
    </message>
    <message>
        <source>Next folder</source>
        <translation>Nächster Ordner</translation>
    </message>
    <message>
        <source>Next &amp;Folder</source>
        <translation>Nächster &amp;Ordner</translation>
    </message>
    <message>
        <source>Use window explorer to open the path containing this image</source>
        <translation>Den Ordner dieses Bildes im Dateimanager öffnen</translation>
    </message>
    <message>
        <source>Show in File &amp;Manager</source>
        <translation>Im Datei&amp;manager zeigen</translation>
    </message>
    <message>
        <source>Fit Image to User detemined Screen Width (Set value in &quot;Display Setting Window&quot;)</source>
        <translation>Bild an die eigene Breite anpassen (Wert in den Anzeigeeinstellungen)</translation>
    </message>
    <message>
        <source>Fit to &amp;User Width</source>
        <translation>An &amp;eigene Breite anpassen</translation>
    </message>
    <message>
        <source>Fit Image to whole Screen Width</source>
        <translation>Bild an die ganze Bildschirmbreite anpassen</translation>
    </message>
    <message>
        <source>Fit to &amp;Whole Width</source>
        <translation>An &amp;ganze Breite anpassen</translation>
    </message>
    <message>
        <source>Fit Image to Screen Height</source>
        <translation>Bild an die Bildschirmhöhe anpassen</translation>
    </message>
    <message>
        <source>Fit to Screen &amp;Height</source>
        <translation>An Bildschirm&amp;höhe anpassen</translation>
    </message>
    <message>
        <source>Fit Image to Screen Size</source>
        <translation>Bild an die Bildschirmgröße anpassen</translation>
    </message>
    <message>
        <source>Fit to Screen &amp;Size</source>
        <translation>An Bildschirmgröße anpa&amp;ssen</translation>
    </message>
    <message>
        <source>Show Image in Actual Size</source>
        <translation>Bild in Originalgröße zeigen</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Enter or Escape Full Screen Mode</source>
        <translation>Vollbild ein- oder ausschalten</translation>
    </message>
    <message>
        <source>F&amp;ull Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>Tear image mode: if image width is larger than predefined value, spilt the image into two</source>
        <translation>Teilen: Ein Bild, das breiter als der eingestellte Wert ist, wird in zwei Hälften geteilt</translation>
    </message>
    <message>
        <source>Tear W&amp;ide Pages</source>
        <translation>Breite Seiten &amp;teilen</translation>
    </message>
    <message>
        <source>Tear image mode: Always Spilt the image into two</source>
        <translation>Teilen: Jedes Bild wird in zwei Hälften geteilt</translation>
    </message>
    <message>
        <source>Tear &amp;Every Page</source>
        <translation>&amp;Jede Seite teilen</translation>
    </message>
    <message>
        <source>Open &quot;Display Setting Window&quot;</source>
        <translation>Die Anzeigeeinstellungen öffnen</translation>
    </message>
    <message>
        <source>&amp;Display Settings...</source>
        <translation>Anzei&amp;geeinstellungen...</translation>
    </message>
    <message>
        <source>Open &quot;Keyboard Shortcut Setting Window&quot;</source>
        <translation>Die Tastatureinstellungen öffnen</translation>
    </message>
    <message>
        <source>&amp;Keyboard Settings...</source>
        <translation>Tastat&amp;ureinstellungen...</translation>
    </message>
    <message>
        <source>Mouse wheel to scroll screen by offset =  step size (defined in &quot;Display Setting Window&quot;)</source>
        <translation>Das Mausrad scrollt um die Schrittweite (eingestellt in den Anzeigeeinstellungen)</translation>
    </message>
    <message>
        <source>Wheel: Scroll by &amp;Step</source>
        <translation>Rad: um &amp;Schrittweite scrollen</translation>
    </message>
    <message>
        <source>Mouse wheel to scroll screen by offset = screen height, (across images)</source>
        <translation>Das Mausrad scrollt um eine Bildschirmhöhe (über Bilder hinweg)</translation>
    </message>
    <message>
        <source>Wheel: Scroll by Sc&amp;reen</source>
        <translation>Rad: um &amp;Bildschirmhöhe scrollen</translation>
    </message>
    <message>
        <source>Mouse wheel to scroll screen by offset = screen height (within per image)</source>
        <translation>Das Mausrad scrollt um eine Bildschirmhöhe (innerhalb eines Bildes)</translation>
    </message>
    <message>
        <source>Wheel: Scroll by Screen &amp;within Image</source>
        <translation>Rad: um Bildschirmhöhe &amp;innerhalb des Bildes</translation>
    </message>
    <message>
        <source>Mouse wheel to change to next/previous image</source>
        <translation>Das Mausrad wechselt zum nächsten oder vorherigen Bild</translation>
    </message>
    <message>
        <source>Wheel: &amp;Next/Previous Image</source>
        <translation>Rad: &amp;Nächstes/vorheriges Bild</translation>
    </message>
    <message>
        <source>Turn Smooth Scroll ON or OFF</source>
        <translation>Weiches Scrollen ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Smoot&amp;h Scroll</source>
        <translation>Weic&amp;hes Scrollen</translation>
    </message>
    <message>
        <source>Turn on/off :&quot;Mouse right click will move that (height) position to top of screen&quot;</source>
        <translation>Ein/aus: Ein Rechtsklick bringt die angeklickte Höhe an den oberen Bildschirmrand</translation>
    </message>
    <message>
        <source>Right &amp;Click to Top</source>
        <translation>&amp;Rechtsklick nach oben</translation>
    </message>
    <message>
        <source>Auto slider: shift the image by screen height</source>
        <translation>Automatisch blättern: das Bild um eine Bildschirmhöhe verschieben</translation>
    </message>
    <message>
        <source>Auto Slider by &amp;Screen</source>
        <translation>Automatisch um &amp;Bildschirmhöhe</translation>
    </message>
    <message>
        <source>Auto slider: shift the image by pre-defined px size</source>
        <translation>Automatisch blättern: das Bild um die eingestellten Pixel verschieben</translation>
    </message>
    <message>
        <source>Auto Slider by S&amp;tep</source>
        <translation>Automatisch um &amp;Schrittweite</translation>
    </message>
    <message>
        <source>Loop Image within folder</source>
        <translation>Die Bilder des Ordners im Kreis lesen</translation>
    </message>
    <message>
        <source>&amp;Loop within Folder</source>
        <translation>&amp;Ordner im Kreis lesen</translation>
    </message>
    <message>
        <source>Open &quot;Path Setting Window&quot;</source>
        <translation>Die Pfadeinstellungen öffnen</translation>
    </message>
    <message>
        <source>Pa&amp;th Settings...</source>
        <translation>&amp;Pfadeinstellungen...</translation>
    </message>
    <message>
        <source>Quick move image to the path that you just associated with this button</source>
        <translation>Das Bild in den Ordner verschieben, der dieser Schaltfläche zugeordnet ist</translation>
    </message>
    <message>
        <source>Move Image to &amp;A</source>
        <translation>Bild nach &amp;A verschieben</translation>
    </message>
    <message>
        <source>Move Image to &amp;B</source>
        <translation>Bild nach &amp;B verschieben</translation>
    </message>
    <message>
        <source>Quick copy image to the path that you just associated with this button</source>
        <translation>Das Bild in den Ordner kopieren, der dieser Schaltfläche zugeordnet ist</translation>
    </message>
    <message>
        <source>&amp;Copy Image to A</source>
        <translation>Bild nach A &amp;kopieren</translation>
    </message>
    <message>
        <source>C&amp;opy Image to B</source>
        <translation>Bild nach B k&amp;opieren</translation>
    </message>
    <message>
        <source>Quick move folder to the path that you just associated with this button</source>
        <translation>Den Ordner in den Ordner verschieben, der dieser Schaltfläche zugeordnet ist</translation>
    </message>
    <message>
        <source>Move &amp;Folder to A</source>
        <translation>Ordner nach A &amp;verschieben</translation>
    </message>
    <message>
        <source>Move Fol&amp;der to B</source>
        <translation>Or&amp;dner nach B verschieben</translation>
    </message>
    <message>
        <source>Open bookmark window</source>
        <translation>Die Lesezeichen öffnen</translation>
    </message>
    <message>
        <source>&amp;Bookmarks...</source>
        <translation>Lese&amp;zeichen...</translation>
    </message>
    <message>
        <source>Display only 1 image on screen, at center position, mousewheel to change to previous/next image</source>
        <translation>Nur ein Bild mittig zeigen; das Mausrad wechselt zum vorherigen oder nächsten Bild</translation>
    </message>
    <message>
        <source>Single Ima&amp;ge</source>
        <translation>&amp;Einzelbild</translation>
    </message>
    <message>
        <source>Clear Recent Open List</source>
        <translation>Die Liste der zuletzt geöffneten leeren</translation>
    </message>
    <message>
        <source>&amp;Clear Recent Open List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>Open the current path again from its top</source>
        <translation>Den aktuellen Pfad noch einmal von Anfang an öffnen</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Open an image file</source>
        <translation>Eine Bilddatei öffnen</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Take back the last move or copy</source>
        <translation>Das letzte Verschieben oder Kopieren zurücknehmen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Do again the move or copy last taken back</source>
        <translation>Das zuletzt zurückgenommene Verschieben oder Kopieren wiederholen</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Choose the printer and the page</source>
        <translation>Drucker und Seite wählen</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Drucker&amp;einrichtung...</translation>
    </message>
    <message>
        <source>Print what the window shows</source>
        <translation>Drucken, was das Fenster zeigt</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>Dr&amp;ucken...</translation>
    </message>
    <message>
        <source>Show what printing gives</source>
        <translation>Zeigen, wie der Druck aussieht</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Druck&amp;vorschau</translation>
    </message>
    <message>
        <source>Show the program&apos;s version</source>
        <translation>Die Version des Programms zeigen</translation>
    </message>
    <message>
        <source>&amp;About folvane...</source>
        <translation>Ü&amp;ber folvane...</translation>
    </message>
    <message>
        <source>Read .jpeg, WebP, AVIF and JPEG XL pages too</source>
        <translation>Auch .jpeg-, WebP-, AVIF- und JPEG-XL-Seiten lesen</translation>
    </message>
    <message>
        <source>&amp;More Formats</source>
        <translation>Weitere &amp;Formate</translation>
    </message>
    <message>
        <source>Open every book where it was left</source>
        <translation>Jedes Buch dort öffnen, wo es verlassen wurde</translation>
    </message>
    <message>
        <source>&amp;Remember Where I Was in Every Book</source>
        <translation>Lesestelle jedes Buchs mer&amp;ken</translation>
    </message>
    <message>
        <source>Forget where every book was left</source>
        <translation>Alle Lesestellen vergessen</translation>
    </message>
    <message>
        <source>&amp;Clear Reading History</source>
        <translation>Leseverlauf lös&amp;chen</translation>
    </message>
    <message>
        <source>Show the next page</source>
        <translation>Die nächste Seite zeigen</translation>
    </message>
    <message>
        <source>&amp;Next Page</source>
        <translation>&amp;Nächste Seite</translation>
    </message>
    <message>
        <source>Show the previous page</source>
        <translation>Die vorherige Seite zeigen</translation>
    </message>
    <message>
        <source>&amp;Previous Page</source>
        <translation>&amp;Vorherige Seite</translation>
    </message>
    <message>
        <source>Show the first page of the folder</source>
        <translation>Die erste Seite des Ordners zeigen</translation>
    </message>
    <message>
        <source>F&amp;irst Page</source>
        <translation>&amp;Erste Seite</translation>
    </message>
    <message>
        <source>Show the last page of the folder</source>
        <translation>Die letzte Seite des Ordners zeigen</translation>
    </message>
    <message>
        <source>&amp;Last Page</source>
        <translation>&amp;Letzte Seite</translation>
    </message>
    <message>
        <source>Show a page of the folder by its number</source>
        <translation>Eine Seite des Ordners nach ihrer Nummer zeigen</translation>
    </message>
    <message>
        <source>&amp;Go to Page...</source>
        <translation>Zu &amp;Seite gehen...</translation>
    </message>
    <message>
        <source>Show the folder&apos;s pages as thumbnails, to pick one</source>
        <translation>Die Seiten des Ordners als Vorschaubilder zeigen, um eine zu wählen</translation>
    </message>
    <message>
        <source>Page &amp;Overview</source>
        <translation>Seiten&amp;übersicht</translation>
    </message>
    <message>
        <source>Quit folvane</source>
        <translation>folvane beenden</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>Die Werkzeugleiste zeigen oder ausblenden</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>Die Statusleiste zeigen oder ausblenden</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>page number </source>
        <translation>Seitennummer </translation>
    </message>
</context>
<context>
    <name>GoToPageDlg</name>
    <message>
        <source>Go to Page</source>
        <translation>Zu Seite gehen</translation>
    </message>
    <message>
        <source>&amp;Page (1 to %1):</source>
        <translation>&amp;Seite (1 bis %1):</translation>
    </message>
</context>
<context>
    <name>PageChoice</name>
    <message>
        <source>Type the number of a page.</source>
        <translation>Geben Sie die Nummer einer Seite ein.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a page number.</source>
        <translation>„%1“ ist keine Seitennummer.</translation>
    </message>
    <message>
        <source>There is no page %1: this folder has one page.</source>
        <translation>Es gibt keine Seite %1: Dieser Ordner hat eine Seite.</translation>
    </message>
    <message>
        <source>There is no page %1: the pages are 1 to %2.</source>
        <translation>Es gibt keine Seite %1: Die Seiten sind 1 bis %2.</translation>
    </message>
</context>
<context>
    <name>PageOverviewDlg</name>
    <message>
        <source>Page Overview</source>
        <translation>Seitenübersicht</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>%1 is locked. &amp;Password:</source>
        <translation>%1 ist gesperrt. &amp;Passwort:</translation>
    </message>
</context>
<context>
    <name>ResizeDlg</name>
    <message>
        <source>Display Setting</source>
        <translation>Anzeigeeinstellungen</translation>
    </message>
    <message>
        <source>Nearest</source>
        <translation>Nächster Nachbar</translation>
    </message>
    <message>
        <source> Linear</source>
        <translation> Linear</translation>
    </message>
    <message>
        <source> Cubic</source>
        <translation> Kubisch</translation>
    </message>
    <message>
        <source>Image Resize &amp;Method:</source>
        <translation>&amp;Methode der Bildskalierung:</translation>
    </message>
    <message>
        <source>Resize &amp;scaling (% of screen):</source>
        <translation>&amp;Skalierung (% des Bildschirms):</translation>
    </message>
    <message>
        <source>&amp;Divide into two halves (up and down)
if image width is larger than</source>
        <translation>In zwei Hälften &amp;teilen (oben und unten),
wenn das Bild breiter ist als</translation>
    </message>
    <message>
        <source>if &gt; 1, uint is px 
if &lt;1, unit is % of screen height</source>
        <translation>über 1: in Pixeln
unter 1: Anteil der Bildschirmhöhe</translation>
    </message>
    <message>
        <source>Scroll &amp;up/down offset:</source>
        <translation>Scroll&amp;weite nach oben/unten:</translation>
    </message>
    <message>
        <source>Over&amp;lap during scroll:</source>
        <translation>Über&amp;lappung beim Scrollen:</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Auto slider</source>
        <translation>Automatisch blättern</translation>
    </message>
    <message>
        <source>Auto Next Page &amp;Timer</source>
        <translation>&amp;Zeitgeber für die nächste Seite</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Auto Next Page Timer suggested value is 500.</source>
        <translation>Empfohlener Wert für den Zeitgeber: 500.</translation>
    </message>
    <message>
        <source>In case of &quot;Auto scroll&quot;: 
Timer will be set to give same time interval for a page as &quot;Auto next page&quot;</source>
        <translation>Beim automatischen Scrollen:
Der Zeitgeber gibt jeder Seite so viel Zeit wie beim automatischen Blättern</translation>
    </message>
    <message>
        <source>Enter an integer between 0 and 400.</source>
        <translation>Geben Sie eine ganze Zahl zwischen 0 und 400 ein.</translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <translation>Geben Sie eine ganze Zahl ein.</translation>
    </message>
    <message>
        <source>Enter an integer between 0 and 10000000.</source>
        <translation>Geben Sie eine ganze Zahl zwischen 0 und 10000000 ein.</translation>
    </message>
    <message>
        <source>Enter a number.</source>
        <translation>Geben Sie eine Zahl ein.</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>No folder is set for this key: choose one in Path Settings.</source>
        <translation>Für diese Taste ist kein Ordner festgelegt: Wählen Sie einen in den Pfadeinstellungen.</translation>
    </message>
    <message>
        <source>Action Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>FAT volumes cannot hold the name %1: they refuse &quot; * : &lt; &gt; ? \ | and a name ending in a dot or a space.</source>
        <translation>FAT-Datenträger können den Namen %1 nicht aufnehmen: Sie lehnen &quot; * : &lt; &gt; ? \ | und Namen ab, die auf einen Punkt oder ein Leerzeichen enden.</translation>
    </message>
    <message>
        <source>%1 is already in %2: nothing was replaced.</source>
        <translation>%1 ist bereits in %2: Es wurde nichts ersetzt.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>%1 is no longer there.</source>
        <translation>%1 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be written to.</source>
        <translation>In den Ordner %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The disk holding %1 is full.</source>
        <translation>Der Datenträger mit %1 ist voll.</translation>
    </message>
    <message>
        <source>%1 is on another drive: a folder moves only within one drive.</source>
        <translation>%1 liegt auf einem anderen Laufwerk: Ein Ordner wird nur innerhalb eines Laufwerks verschoben.</translation>
    </message>
    <message>
        <source>A folder cannot be moved into itself.</source>
        <translation>Ein Ordner kann nicht in sich selbst verschoben werden.</translation>
    </message>
    <message>
        <source>%1 could not be put in %2: %3</source>
        <translation>%1 konnte nicht nach %2 gebracht werden: %3</translation>
    </message>
    <message>
        <source>Action Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>A page of a TIFF of several pages is not a file: it cannot be moved or copied on its own. Move the whole book instead.</source>
        <translation>Eine Seite einer TIFF-Datei mit mehreren Seiten ist keine Datei: Sie kann nicht einzeln verschoben oder kopiert werden. Verschieben Sie stattdessen das ganze Buch.</translation>
    </message>
    <message>
        <source>A page of a PDF is not a file: it cannot be moved or copied on its own. Move the whole book instead.</source>
        <translation>Eine Seite einer PDF-Datei ist keine Datei: Sie kann nicht einzeln verschoben oder kopiert werden. Verschieben Sie stattdessen das ganze Buch.</translation>
    </message>
    <message>
        <source>A page inside an archive is never moved out of it: the archive is never changed. Copy the page out, or move the whole book.</source>
        <translation>Eine Seite in einem Archiv wird nie herausverschoben: Das Archiv wird nie verändert. Kopieren Sie die Seite heraus oder verschieben Sie das ganze Buch.</translation>
    </message>
    <message>
        <source>Moved.</source>
        <translation>Verschoben.</translation>
    </message>
    <message>
        <source>Copied.</source>
        <translation>Kopiert.</translation>
    </message>
    <message>
        <source>The copy %1 has changed since it was made: it was kept.</source>
        <translation>Die Kopie %1 wurde seit dem Kopieren verändert: Sie wurde behalten.</translation>
    </message>
    <message>
        <source>Undone.</source>
        <translation>Rückgängig gemacht.</translation>
    </message>
    <message>
        <source>Redone.</source>
        <translation>Wiederholt.</translation>
    </message>
    <message>
        <source>Move %1 to %2</source>
        <translation>%1 nach %2 verschieben</translation>
    </message>
    <message>
        <source>Copy %1 to %2</source>
        <translation>%1 nach %2 kopieren</translation>
    </message>
    <message>
        <source>Move Folder %1 to %2</source>
        <translation>Ordner %1 nach %2 verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>1 page needs a password and is passed over</source>
        <translation>1 Seite braucht ein Passwort und wird übersprungen</translation>
    </message>
    <message>
        <source>%1 pages need a password and are passed over</source>
        <translation>%1 Seiten brauchen ein Passwort und werden übersprungen</translation>
    </message>
    <message>
        <source>1 page cannot be read and is passed over</source>
        <translation>1 Seite kann nicht gelesen werden und wird übersprungen</translation>
    </message>
    <message>
        <source>%1 pages cannot be read and are passed over</source>
        <translation>%1 Seiten können nicht gelesen werden und werden übersprungen</translation>
    </message>
    <message>
        <source>needs a password: open it again to type it</source>
        <translation>braucht ein Passwort: Öffnen Sie es erneut, um es einzugeben</translation>
    </message>
    <message>
        <source>needs a password: even the names of its pages are locked</source>
        <translation>braucht ein Passwort: Selbst die Namen der Seiten sind gesperrt</translation>
    </message>
    <message>
        <source>damaged: the pages after the damage are missing</source>
        <translation>beschädigt: Die Seiten nach der beschädigten Stelle fehlen</translation>
    </message>
    <message>
        <source>damaged: a page could not be drawn</source>
        <translation>beschädigt: Eine Seite konnte nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>%1 pages are shown as opened: View &gt; More Formats reads them all</source>
        <translation>%1-Seiten werden gezeigt, weil sie geöffnet wurden: Ansicht &gt; Weitere Formate liest sie alle</translation>
    </message>
    <message>
        <source>this folder also holds %1 pages: View &gt; More Formats reads them</source>
        <translation>dieser Ordner enthält auch %1-Seiten: Ansicht &gt; Weitere Formate liest sie</translation>
    </message>
    <message>
        <source>  [decoded at %1 x %2: the whole page needs more than %3 MiB]</source>
        <translation>  [mit %1 x %2 dekodiert: die ganze Seite braucht mehr als %3 MiB]</translation>
    </message>
    <message>
        <source>This folder holds %1 pages: View &gt; More Formats reads them</source>
        <translation>Dieser Ordner enthält %1-Seiten: Ansicht &gt; Weitere Formate liest sie</translation>
    </message>
    <message>
        <source>cannot be read: it is not a regular file</source>
        <translation>kann nicht gelesen werden: Es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>No images in %1</source>
        <translation>Keine Bilder in %1</translation>
    </message>
    <message>
        <source>To open a book: Browse Folders (the first toolbar button),
File &gt; Open..., or drop a folder here.</source>
        <translation>Ein Buch öffnen: Ordner durchsuchen (die erste Schaltfläche der Werkzeugleiste),
Datei &gt; Öffnen... oder einen Ordner hierher ziehen.</translation>
    </message>
    <message>
        <source>All files (*);;JPEG files (*.jpg *.jpeg *.jpe *.jfif);;Png files (*.png);;Bitmap files (*.bmp *.dib *.rle);;All image file (*.jpg *.jpeg *.jpe *.jfif *.png *.bmp *.dib *.rle);;Books (*.cbz *.zip *.cbr *.rar *.cb7 *.7z *.cbt *.tar *.pdf);;PDF files (*.pdf)</source>
        <translation>Alle Dateien (*);;JPEG-Dateien (*.jpg *.jpeg *.jpe *.jfif);;PNG-Dateien (*.png);;Bitmap-Dateien (*.bmp *.dib *.rle);;Alle Bilddateien (*.jpg *.jpeg *.jpe *.jfif *.png *.bmp *.dib *.rle);;Bücher (*.cbz *.zip *.cbr *.rar *.cb7 *.7z *.cbt *.tar *.pdf);;PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>WebP, AVIF and JPEG XL files (*.webp *.avif *.jxl)</source>
        <translation>WebP-, AVIF- und JPEG-XL-Dateien (*.webp *.avif *.jxl)</translation>
    </message>
    <message>
        <source>File path is too long and it is not supported.</source>
        <translation>Der Dateipfad ist zu lang und wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>Book places are not kept: the SQLite driver of Qt is missing.</source>
        <translation>Lesestellen werden nicht gespeichert: Der SQLite-Treiber von Qt fehlt.</translation>
    </message>
    <message>
        <source>Book places are not kept: %1 cannot be opened (%2).</source>
        <translation>Lesestellen werden nicht gespeichert: %1 kann nicht geöffnet werden (%2).</translation>
    </message>
    <message>
        <source>Book places are not kept: %1 is damaged.</source>
        <translation>Lesestellen werden nicht gespeichert: %1 ist beschädigt.</translation>
    </message>
    <message>
        <source>Book places are not kept this time: %1 is damaged and was put aside as %2.</source>
        <translation>Lesestellen werden diesmal nicht gespeichert: %1 ist beschädigt und wurde als %2 beiseitegelegt.</translation>
    </message>
    <message>
        <source>Book places are not kept: %1 cannot be written (%2).</source>
        <translation>Lesestellen werden nicht gespeichert: %1 kann nicht geschrieben werden (%2).</translation>
    </message>
    <message>
        <source>Book places are kept for this run only: %1 is a link.</source>
        <translation>Lesestellen werden nur für diese Sitzung behalten: %1 ist eine Verknüpfung.</translation>
    </message>
    <message>
        <source>Book places are kept for this run only: %1 is not the viewer&apos;s own file.</source>
        <translation>Lesestellen werden nur für diese Sitzung behalten: %1 ist keine eigene Datei des Programms.</translation>
    </message>
    <message>
        <source>Book places are read but not kept: %1 cannot be written.</source>
        <translation>Lesestellen werden gelesen, aber nicht gespeichert: %1 kann nicht geschrieben werden.</translation>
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
        <translation>Liest einen Ordner voller Bilder als einen durchgehenden senkrechten Streifen.
Bücher in Archiven (.cbz .zip .cbr .rar .cb7 .7z .cbt .tar) und PDF-Dateien
werden wie Ordner gelesen.

Tasten: Pfeile hoch/runter scrollen, Bild hoch/runter blättern, Pfeile links/rechts
wechseln die Seite, Ziffernblock 1 und 2 oder Strg+Bild runter/hoch gehen zum
nächsten/vorherigen Ordner oder Kapitel, Pos1/Ende zur ersten/letzten Seite, Strg+G
zu einer Seite nach Nummer, Strg+T zur Seitenübersicht,
Entf schaltet das Vollbild.</translation>
    </message>
    <message>
        <source>An image file, a folder, a book (an archive), or a page in a book (book.cbz/ch1/p01.jpg) to open.</source>
        <translation>Zu öffnen: eine Bilddatei, ein Ordner, ein Buch (ein Archiv) oder eine Seite in einem Buch (book.cbz/ch1/p01.jpg).</translation>
    </message>
</context>
</TS>
