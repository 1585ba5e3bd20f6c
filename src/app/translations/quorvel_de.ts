<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Licence: GNU General Public License, version 2.</source>
        <translation>Lizenz: GNU General Public License, Version 2.</translation>
    </message>
    <message>
        <source>Font: the 8x16 glyphs come from Debian&apos;s console-data package (the Linux console fonts, derived from the kbd package), used under the GNU General Public License, version 2.</source>
        <translation>Schrift: die 8x16-Glyphen aus Debians Paket console-data (den Konsolenschriften von Linux, aus kbd), unter der GNU General Public License, Version 2.</translation>
    </message>
    <message>
        <source>About Quorvel</source>
        <translation>Über Quorvel</translation>
    </message>
    <message>
        <source>Quorvel version %1</source>
        <translation>Quorvel Version %1</translation>
    </message>
    <message>
        <source>An editor for text-mode pictures: grids of CP437 characters in 16 colours, which several copies can share over the network.</source>
        <translation>Ein Editor für Textmodus-Bilder: Raster aus CP437-Zeichen in 16 Farben, die sich mehrere Kopien über das Netzwerk teilen können.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CBigLetterLibrary</name>
    <message>
        <source>%1: it is not a regular file, so it was not read.</source>
        <translation>%1: Das ist keine reguläre Datei, daher wurde sie nicht gelesen.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be read: %2.</source>
        <translation>Der Ordner %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The folder %1 could not be read to the end: %2.</source>
        <translation>Der Ordner %1 konnte nicht bis zum Ende gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The folder holds more than %1 font files; only the first were read.</source>
        <translation>Der Ordner enthält mehr als %1 Schriftdateien; nur die ersten wurden gelesen.</translation>
    </message>
    <message>
        <source>%1: it is larger than %2 MiB, which no font file is.</source>
        <translation>%1: Die Datei ist größer als %2 MiB, das ist keine Schriftdatei.</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
</context>
<context>
    <name>CBigLettersCommand</name>
    <message>
        <source>Big letters: &quot;%1&quot; in %2, %3 x %4 cells.</source>
        <translation>Große Lettern: „%1“ in %2, %3 x %4 Zellen.</translation>
    </message>
    <message>
        <source>Big Letters</source>
        <translation>Große Lettern</translation>
    </message>
</context>
<context>
    <name>CBigLettersDialog</name>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>no gap between them</source>
        <translation>ohne Abstand dazwischen</translation>
    </message>
    <message>
        <source>%1 column between them</source>
        <translation>%1 Spalte Abstand dazwischen</translation>
    </message>
    <message>
        <source>%1 columns between them</source>
        <translation>%1 Spalten Abstand dazwischen</translation>
    </message>
    <message>
        <source>%1: an outline font of %2, with %3 letters and %4.</source>
        <translation>%1: eine Umrissschrift aus %2, mit %3 Buchstaben und %4.</translation>
    </message>
    <message>
        <source>%1: a colour font of %2, with %3 letters and %4.</source>
        <translation>%1: eine Farbschrift aus %2, mit %3 Buchstaben und %4.</translation>
    </message>
    <message>
        <source>%1: a block font of %2, with %3 letters and %4.</source>
        <translation>%1: eine Blockschrift aus %2, mit %3 Buchstaben und %4.</translation>
    </message>
    <message>
        <source>Big Letters</source>
        <translation>Große Lettern</translation>
    </message>
    <message>
        <source>Fonts fol&amp;der:</source>
        <translation>Schrift&amp;ordner:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Fonts:</source>
        <translation>&amp;Schriften:</translation>
    </message>
    <message>
        <source>&amp;Word:</source>
        <translation>&amp;Wort:</translation>
    </message>
    <message>
        <source>&amp;Outline set:</source>
        <translation>&amp;Umrisslinien:</translation>
    </message>
    <message>
        <source>Preview, over the picture at the cursor:</source>
        <translation>Vorschau, über dem Bild an der Schreibmarke:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Choose a font first: Browse... to the folder that holds your .tdf files.</source>
        <translation>Wählen Sie zuerst eine Schrift: Durchsuchen... führt zu dem Ordner mit Ihren .tdf-Dateien.</translation>
    </message>
    <message>
        <source>There is nothing to put in: the font has none of the word&apos;s letters.</source>
        <translation>Es gibt nichts einzufügen: Die Schrift hat keinen der Buchstaben des Wortes.</translation>
    </message>
    <message>
        <source>Folder of the Big-Letter Fonts</source>
        <translation>Ordner der Lettern-Schriften</translation>
    </message>
    <message>
        <source>Choose the folder that holds your .tdf font files with Browse...</source>
        <translation>Wählen Sie mit Durchsuchen... den Ordner mit Ihren .tdf-Schriftdateien.</translation>
    </message>
    <message>
        <source>No fonts were found in %1.</source>
        <translation>In %1 wurden keine Schriften gefunden.</translation>
    </message>
    <message>
        <source> (And %1 more.)</source>
        <translation> (Und %1 weitere.)</translation>
    </message>
    <message>
        <source>Left out, not in this font: %1.</source>
        <translation>Ausgelassen, nicht in dieser Schrift: %1.</translation>
    </message>
    <message>
        <source>The word is %1 x %2 cells; from the cursor the picture holds %3 x %4 of it.</source>
        <translation>Das Wort ist %1 x %2 Zellen groß; ab der Schreibmarke fasst das Bild %3 x %4 davon.</translation>
    </message>
    <message>
        <source>%1 x %2 cells, from the cursor at %3,%4.</source>
        <translation>%1 x %2 Zellen, ab der Schreibmarke bei %3,%4.</translation>
    </message>
</context>
<context>
    <name>CCanvasView</name>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Column %1, row %2: %3 (%4) in %5 on %6</source>
        <translation>Spalte %1, Zeile %2: %3 (%4) in %5 auf %6</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>The last row went off the bottom of the picture: Undo brings it back.</source>
        <translation>Die letzte Zeile ist unten aus dem Bild gefallen: Rückgängig holt sie zurück.</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Cannot load file!</source>
        <translation>Die Datei kann nicht geladen werden!</translation>
    </message>
    <message>
        <source>INS</source>
        <translation>EINFG</translation>
    </message>
    <message>
        <source>OVR</source>
        <translation>ÜBERS</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
</context>
<context>
    <name>CCharacterPanel</name>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Function keys&apos; characters</source>
        <translation>Zeichen der Funktionstasten</translation>
    </message>
    <message>
        <source>Arrow keys choose the brush character; Enter types it at the cursor</source>
        <translation>Die Pfeiltasten wählen das Pinselzeichen; die Eingabetaste schreibt es an der Schreibmarke</translation>
    </message>
</context>
<context>
    <name>CCharacterPicker</name>
    <message>
        <source>Find: name or code</source>
        <translation>Suchen: Name oder Code</translation>
    </message>
    <message>
        <source>A name (light shade) or a code (176, B0); Enter chooses the first found</source>
        <translation>Ein Name (light shade) oder ein Code (176, B0); die Eingabetaste wählt den ersten Fund</translation>
    </message>
    <message>
        <source>F-keys:</source>
        <translation>F-Tasten:</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message numerus="yes">
        <source>%n found; Enter takes </source>
        <translation>
            <numerusform>%n gefunden; die Eingabetaste nimmt </numerusform>
            <numerusform>%n gefunden; die Eingabetaste nimmt </numerusform>
        </translation>
    </message>
    <message>
        <source>Brush: </source>
        <translation>Pinsel: </translation>
    </message>
</context>
<context>
    <name>CChatPanel</name>
    <message>
        <source>Chat history</source>
        <translation>Chatverlauf</translation>
    </message>
    <message>
        <source>Chat line</source>
        <translation>Chatzeile</translation>
    </message>
    <message>
        <source>Say something and press Enter</source>
        <translation>Etwas schreiben und die Eingabetaste drücken</translation>
    </message>
    <message>
        <source>guest</source>
        <translation>Gast</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>Nicht gesendet: %1</translation>
    </message>
</context>
<context>
    <name>CChatText</name>
    <message>
        <source>The line is not valid UTF-8 text.</source>
        <translation>Die Zeile ist kein gültiger UTF-8-Text.</translation>
    </message>
    <message>
        <source>The line is empty.</source>
        <translation>Die Zeile ist leer.</translation>
    </message>
    <message>
        <source>The line has %1 characters; a line holds at most %2.</source>
        <translation>Die Zeile hat %1 Zeichen; eine Zeile fasst höchstens %2.</translation>
    </message>
</context>
<context>
    <name>CChildFrame</name>
    <message>
        <source>PNG Images (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>Export as PNG</source>
        <translation>Als PNG exportieren</translation>
    </message>
    <message>
        <source>Exporting %1...</source>
        <translation>%1 wird exportiert...</translation>
    </message>
    <message>
        <source>The export was cancelled; %1 is as it was.</source>
        <translation>Der Export wurde abgebrochen; %1 ist unverändert.</translation>
    </message>
    <message>
        <source>Exported %1 x %2 pixels to %3</source>
        <translation>%1 x %2 Pixel nach %3 exportiert</translation>
    </message>
    <message>
        <source>%1 x %2 cells</source>
        <translation>%1 x %2 Zellen</translation>
    </message>
    <message>
        <source>Asked the server to make the shared picture %1 cells.</source>
        <translation>Der Server wurde gebeten, das geteilte Bild auf %1 Zellen zu bringen.</translation>
    </message>
    <message>
        <source>The picture cannot be made %1 cells: a picture holds at most %2 Mi cells, and the memory must be there.</source>
        <translation>Das Bild kann nicht %1 Zellen groß werden: Ein Bild fasst höchstens %2 Mi Zellen, und der Speicher muss dafür reichen.</translation>
    </message>
    <message>
        <source>Nothing to crop: the picture&apos;s last row and column show something.</source>
        <translation>Nichts zuzuschneiden: Die letzte Zeile und Spalte des Bildes zeigen etwas.</translation>
    </message>
    <message>
        <source>Crop to Content</source>
        <translation>Auf Inhalt zuschneiden</translation>
    </message>
    <message>
        <source>Asked the server to crop the shared picture to %1 cells.</source>
        <translation>Der Server wurde gebeten, das geteilte Bild auf %1 Zellen zuzuschneiden.</translation>
    </message>
    <message>
        <source>Cropped from %1 to %2 cells.</source>
        <translation>Von %1 auf %2 Zellen zugeschnitten.</translation>
    </message>
    <message>
        <source>The picture could not be cropped: there was not the memory for it.</source>
        <translation>Das Bild konnte nicht zugeschnitten werden: Der Speicher reichte nicht.</translation>
    </message>
    <message>
        <source>The image %1 cannot be shown:
%2</source>
        <translation>Das Bild %1 kann nicht angezeigt werden:
%2</translation>
    </message>
</context>
<context>
    <name>CClientOptionsDialog</name>
    <message>
        <source>Client Options</source>
        <translation>Client-Einstellungen</translation>
    </message>
    <message>
        <source>To connect to a server, you must specify the IP address where the server is running, and the PORT it is running on.  Your Alias will allow people to identify you.</source>
        <translation>Um sich mit einem Server zu verbinden, geben Sie die IP-Adresse an, unter der der Server läuft, und den PORT, auf dem er läuft.  An Ihrem Alias erkennen die anderen Sie.</translation>
    </message>
    <message>
        <source>A&amp;lias:</source>
        <translation>A&amp;lias:</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>CClientSocket</name>
    <message>
        <source>Unable to connect to server!</source>
        <translation>Verbindung zum Server nicht möglich!</translation>
    </message>
    <message>
        <source>Connection Terminated</source>
        <translation>Verbindung beendet</translation>
    </message>
    <message>
        <source>The server is not reading; the connection has been closed.</source>
        <translation>Der Server liest nicht; die Verbindung wurde geschlossen.</translation>
    </message>
    <message>
        <source>The server sent a picture size that cannot be used. The connection has been closed.</source>
        <translation>Der Server hat eine unbrauchbare Bildgröße gesendet. Die Verbindung wurde geschlossen.</translation>
    </message>
    <message>
        <source>No server address was given: enter the IP address or host name of the computer that serves the picture.</source>
        <translation>Es wurde keine Serveradresse angegeben: Geben Sie die IP-Adresse oder den Hostnamen des Rechners ein, der das Bild bereitstellt.</translation>
    </message>
    <message>
        <source>the port must be 0 to 65535</source>
        <translation>der Port muss zwischen 0 und 65535 liegen</translation>
    </message>
    <message>
        <source>%1 refused the connection: nothing is serving on port %2 there.</source>
        <translation>%1 hat die Verbindung abgelehnt: Auf Port %2 läuft dort kein Server.</translation>
    </message>
    <message>
        <source>No computer named &quot;%1&quot; was found.</source>
        <translation>Es wurde kein Rechner namens „%1“ gefunden.</translation>
    </message>
    <message>
        <source>%1 did not answer within %2 seconds.</source>
        <translation>%1 hat nicht innerhalb von %2 Sekunden geantwortet.</translation>
    </message>
    <message>
        <source>the connection failed</source>
        <translation>die Verbindung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 accepted the connection but sent no picture within %2 seconds.</source>
        <translation>%1 hat die Verbindung angenommen, aber innerhalb von %2 Sekunden kein Bild gesendet.</translation>
    </message>
</context>
<context>
    <name>CColourPanel</name>
    <message>
        <source>Left click: foreground; right click: background</source>
        <translation>Linksklick: Vordergrund; Rechtsklick: Hintergrund</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Arrow keys choose the foreground; with Shift, the background</source>
        <translation>Die Pfeiltasten wählen den Vordergrund, mit Umschalt den Hintergrund</translation>
    </message>
</context>
<context>
    <name>CDataExchange</name>
    <message>
        <source>Please enter an integer.</source>
        <translation>Bitte geben Sie eine ganze Zahl ein.</translation>
    </message>
    <message>
        <source>Please enter a positive integer.</source>
        <translation>Bitte geben Sie eine positive ganze Zahl ein.</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Bitte geben Sie eine ganze Zahl zwischen %1 und %2 ein.</translation>
    </message>
    <message>
        <source>Enter no more than %1 characters.</source>
        <translation>Geben Sie höchstens %1 Zeichen ein.</translation>
    </message>
</context>
<context>
    <name>CDescribedFormat</name>
    <message>
        <source>The file keeps no palette or font of its own: the picture&apos;s own font are not in it, and it opens in the standard ones. An XBin file (.xb) keeps them.</source>
        <translation>Die Datei speichert weder eigene Palette noch eigene Schrift: Die eigene Schrift des Bildes ist nicht darin, und sie öffnet sich mit der Standardschrift. Eine XBin-Datei (.xb) speichert sie.</translation>
    </message>
    <message>
        <source>The file keeps no palette or font of its own: the picture&apos;s own colours and font are not in it, and it opens in the standard ones. An XBin file (.xb) keeps them.</source>
        <translation>Die Datei speichert weder eigene Palette noch eigene Schrift: Die eigenen Farben und die eigene Schrift des Bildes sind nicht darin, und sie öffnet sich mit den Standardfarben und der Standardschrift. Eine XBin-Datei (.xb) speichert sie.</translation>
    </message>
    <message>
        <source>The file keeps no palette or font of its own: the picture&apos;s own colours are not in it, and it opens in the standard ones. An XBin file (.xb) keeps them.</source>
        <translation>Die Datei speichert weder eigene Palette noch eigene Schrift: Die eigenen Farben des Bildes sind nicht darin, und sie öffnet sich mit den Standardfarben. Eine XBin-Datei (.xb) speichert sie.</translation>
    </message>
</context>
<context>
    <name>CDocument</name>
    <message>
        <source>Failed to open document.</source>
        <translation>Das Dokument konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>%1 is read-only, so it is saved under another name.</source>
        <translation>%1 ist schreibgeschützt, daher wird unter einem anderen Namen gespeichert.</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Failed to send mail.</source>
        <translation>Die E-Mail konnte nicht gesendet werden.</translation>
    </message>
</context>
<context>
    <name>CDocumentCore</name>
    <message>
        <source>Picture Size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>The file</source>
        <translation>Die Datei</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>The picture brought back</source>
        <translation>Das zurückgeholte Bild</translation>
    </message>
    <message>
        <source>%1 is %2 x %3 cells; the shared picture keeps its %4 x %5</source>
        <translation>%1 ist %2 x %3 Zellen groß; das geteilte Bild behält seine %4 x %5</translation>
    </message>
    <message>
        <source>columns %1 to %2</source>
        <translation>Spalten %1 bis %2</translation>
    </message>
    <message>
        <source>rows %1 to %2</source>
        <translation>Zeilen %1 bis %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>: %1 were left out</source>
        <translation>: %1 wurden weggelassen</translation>
    </message>
    <message>
        <source>: the rest is blank</source>
        <translation>: der Rest ist leer</translation>
    </message>
    <message>
        <source>; the rest is blank</source>
        <translation>; der Rest ist leer</translation>
    </message>
</context>
<context>
    <name>CEditor</name>
    <message>
        <source>Brush: %1 in %2 on %3</source>
        <translation>Pinsel: %1 in %2 auf %3</translation>
    </message>
    <message>
        <source>filled</source>
        <translation>gefüllt</translation>
    </message>
    <message>
        <source>outline</source>
        <translation>Umriss</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>colours only</source>
        <translation>nur Farben</translation>
    </message>
    <message>
        <source>double box</source>
        <translation>doppelter Rahmen</translation>
    </message>
    <message>
        <source>single box</source>
        <translation>einfacher Rahmen</translation>
    </message>
    <message>
        <source>; mirror both</source>
        <translation>; Spiegeln beide</translation>
    </message>
    <message>
        <source>; mirror left-right</source>
        <translation>; Spiegeln links-rechts</translation>
    </message>
    <message>
        <source>; mirror top-bottom</source>
        <translation>; Spiegeln oben-unten</translation>
    </message>
    <message>
        <source>  F-keys: %1</source>
        <translation>  F-Tasten: %1</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Move Block</source>
        <translation>Block verschieben</translation>
    </message>
    <message>
        <source>Fill Block</source>
        <translation>Block füllen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Paste Transparent</source>
        <translation>Transparent einfügen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
</context>
<context>
    <name>CFileDialog</name>
    <message>
        <source>A file name cannot be only spaces.
Choose another name.</source>
        <translation>Ein Dateiname kann nicht nur aus Leerzeichen bestehen.
Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.
Choose another folder.</source>
        <translation>Der Ordner %1 existiert nicht.
Wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>%1 is read-only.
Choose another name.</source>
        <translation>%1 ist schreibgeschützt.
Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>The folder %1 is write-protected.
Choose another folder.</source>
        <translation>Der Ordner %1 ist schreibgeschützt.
Wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>CFileException</name>
    <message>
        <source>No error occurred.</source>
        <translation>Es ist kein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>%1 was not found.</source>
        <translation>%1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>%1 contains an invalid path.</source>
        <translation>%1 enthält einen ungültigen Pfad.</translation>
    </message>
    <message>
        <source>%1 could not be opened because there are too many open files.</source>
        <translation>%1 konnte nicht geöffnet werden, weil zu viele Dateien geöffnet sind.</translation>
    </message>
    <message>
        <source>Access to %1 was denied.</source>
        <translation>Der Zugriff auf %1 wurde verweigert.</translation>
    </message>
    <message>
        <source>An invalid file handle was associated with %1.</source>
        <translation>Mit %1 war ein ungültiges Dateihandle verbunden.</translation>
    </message>
    <message>
        <source>%1 could not be removed because it is the current directory.</source>
        <translation>%1 konnte nicht entfernt werden, weil es das aktuelle Verzeichnis ist.</translation>
    </message>
    <message>
        <source>%1 could not be created because the directory is full.</source>
        <translation>%1 konnte nicht angelegt werden, weil das Verzeichnis voll ist.</translation>
    </message>
    <message>
        <source>Seek failed on %1</source>
        <translation>Positionieren in %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>A hardware I/O error was reported while accessing %1.</source>
        <translation>Beim Zugriff auf %1 wurde ein Ein-/Ausgabefehler der Hardware gemeldet.</translation>
    </message>
    <message>
        <source>A sharing violation occurred while accessing %1.</source>
        <translation>Beim Zugriff auf %1 trat eine Freigabeverletzung auf.</translation>
    </message>
    <message>
        <source>A locking violation occurred while accessing %1.</source>
        <translation>Beim Zugriff auf %1 trat eine Sperrverletzung auf.</translation>
    </message>
    <message>
        <source>Disk full while accessing %1.</source>
        <translation>Datenträger voll beim Zugriff auf %1.</translation>
    </message>
    <message>
        <source>An attempt was made to access %1 past its end.</source>
        <translation>Es wurde versucht, über das Ende von %1 hinaus zuzugreifen.</translation>
    </message>
    <message>
        <source>%1 is not a regular file, so it cannot hold a picture.</source>
        <translation>%1 ist keine reguläre Datei und kann daher kein Bild enthalten.</translation>
    </message>
    <message>
        <source>%1 is on a read-only file system.</source>
        <translation>%1 liegt auf einem schreibgeschützten Dateisystem.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a picture file.</source>
        <translation>%1 ist ein Ordner, keine Bilddatei.</translation>
    </message>
    <message>
        <source>The work on %1 was cancelled.</source>
        <translation>Die Arbeit an %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>An unknown error occurred while accessing %1.</source>
        <translation>Beim Zugriff auf %1 trat ein unbekannter Fehler auf.</translation>
    </message>
    <message>
        <source>an unnamed file</source>
        <translation>eine unbenannte Datei</translation>
    </message>
</context>
<context>
    <name>CFileFormat</name>
    <message>
        <source>The file</source>
        <translation>Die Datei</translation>
    </message>
    <message>
        <source>%1 (%2 bytes) would make a picture of %3 x %4 cells, more than the %5 cells a picture may hold; it was not loaded.</source>
        <translation>%1 (%2 Bytes) ergäbe ein Bild von %3 x %4 Zellen, mehr als die %5 Zellen, die ein Bild haben darf; die Datei wurde nicht geladen.</translation>
    </message>
</context>
<context>
    <name>CFileResult</name>
    <message>
        <source>The file could not be read as a picture.</source>
        <translation>Die Datei konnte nicht als Bild gelesen werden.</translation>
    </message>
</context>
<context>
    <name>CFileSaver</name>
    <message>
        <source>The previous contents of %1 are kept in %2.</source>
        <translation>Der vorige Inhalt von %1 ist in %2 aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>CFontTable</name>
    <message>
        <source>The picture asks for the font &quot;%1&quot;, which is not one here: it is drawn in %2 (8 x %3).</source>
        <translation>Das Bild verlangt die Schrift „%1“, die es hier nicht gibt: Es wird in %2 (8 x %3) gezeichnet.</translation>
    </message>
</context>
<context>
    <name>CFormatRegistry</name>
    <message>
        <source>a PNG image</source>
        <translation>ein PNG-Bild</translation>
    </message>
    <message>
        <source>a JPEG image</source>
        <translation>ein JPEG-Bild</translation>
    </message>
    <message>
        <source>a GIF image</source>
        <translation>ein GIF-Bild</translation>
    </message>
    <message>
        <source>a ZIP archive</source>
        <translation>ein ZIP-Archiv</translation>
    </message>
    <message>
        <source>a PDF document</source>
        <translation>ein PDF-Dokument</translation>
    </message>
    <message>
        <source>an ELF program</source>
        <translation>ein ELF-Programm</translation>
    </message>
    <message>
        <source>Ansi Files</source>
        <translation>ANSI-Dateien</translation>
    </message>
    <message>
        <source>XBin Files</source>
        <translation>XBin-Dateien</translation>
    </message>
    <message>
        <source>Binary Files</source>
        <translation>Binärdateien</translation>
    </message>
    <message>
        <source>OBRX Files</source>
        <translation>OBRX-Dateien</translation>
    </message>
    <message>
        <source>All Known Types</source>
        <translation>Alle bekannten Typen</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
</context>
<context>
    <name>CFunctionKeySets</name>
    <message>
        <source>Shades</source>
        <translation>Schattierungen</translation>
    </message>
    <message>
        <source>Blocks</source>
        <translation>Blöcke</translation>
    </message>
    <message>
        <source>Single lines</source>
        <translation>Einfache Linien</translation>
    </message>
    <message>
        <source>Double lines</source>
        <translation>Doppelte Linien</translation>
    </message>
    <message>
        <source>Mixed lines</source>
        <translation>Gemischte Linien</translation>
    </message>
</context>
<context>
    <name>CGridSpacingDialog</name>
    <message>
        <source>Grid Spacing</source>
        <translation>Rasterabstand</translation>
    </message>
    <message>
        <source>A line every</source>
        <translation>Linie alle</translation>
    </message>
    <message>
        <source>cells, across and down.</source>
        <translation>Zellen, quer und längs.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CInterruptedSave</name>
    <message>
        <source>The last save of %1 was interrupted, but the file has been written since; it is read as it is.</source>
        <translation>Das letzte Speichern von %1 wurde unterbrochen, aber die Datei wurde seitdem geschrieben; sie wird gelesen, wie sie ist.</translation>
    </message>
    <message>
        <source>The last save of %1 was interrupted; the picture as it was before that save has been put back.</source>
        <translation>Das letzte Speichern von %1 wurde unterbrochen; das Bild wurde so wiederhergestellt, wie es vor diesem Speichern war.</translation>
    </message>
    <message>
        <source>The last save of %1 was interrupted, and the picture as it was before could not be put back (%2); it is kept in %3.</source>
        <translation>Das letzte Speichern von %1 wurde unterbrochen, und das Bild konnte nicht so wiederhergestellt werden, wie es vorher war (%2); es ist in %3 aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>CMDIFrameWnd</name>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>Activate this window</source>
        <translation>Dieses Fenster aktivieren</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Colours</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Participants</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Undo History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>Pinsel</translation>
    </message>
    <message>
        <source>chat needs a connection to a server that offers it.</source>
        <translation>Der Chat braucht eine Verbindung zu einem Server, der ihn anbietet.</translation>
    </message>
    <message>
        <source>the connection did not take the line; try again in a moment.</source>
        <translation>Die Verbindung hat die Zeile nicht angenommen; versuchen Sie es gleich noch einmal.</translation>
    </message>
</context>
<context>
    <name>CMultiDocTemplate</name>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Failed to create empty document.</source>
        <translation>Das leere Dokument konnte nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>COutlineStyles</name>
    <message>
        <source>Single lines</source>
        <translation>Einfache Linien</translation>
    </message>
    <message>
        <source>Double lines</source>
        <translation>Doppelte Linien</translation>
    </message>
    <message>
        <source>Double across, single down</source>
        <translation>Waagerecht doppelt, senkrecht einfach</translation>
    </message>
    <message>
        <source>Single across, double down</source>
        <translation>Waagerecht einfach, senkrecht doppelt</translation>
    </message>
    <message>
        <source>Raised</source>
        <translation>Erhaben</translation>
    </message>
    <message>
        <source>Blocks</source>
        <translation>Blöcke</translation>
    </message>
</context>
<context>
    <name>CPaletteEditor</name>
    <message>
        <source>Colour %1</source>
        <translation>Farbe %1</translation>
    </message>
    <message>
        <source>Red:</source>
        <translation>Rot:</translation>
    </message>
    <message>
        <source>Green:</source>
        <translation>Grün:</translation>
    </message>
    <message>
        <source>Blue:</source>
        <translation>Blau:</translation>
    </message>
    <message>
        <source>Standard colours</source>
        <translation>Standardfarben</translation>
    </message>
</context>
<context>
    <name>CParticipantsPanel</name>
    <message>
        <source>Participants</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>inaktiv</translation>
    </message>
</context>
<context>
    <name>CPictureLook</name>
    <message>
        <source>the file&apos;s own font (%1, 512 characters)</source>
        <translation>die eigene Schrift der Datei (%1, 512 Zeichen)</translation>
    </message>
    <message>
        <source>the file&apos;s own font (%1)</source>
        <translation>die eigene Schrift der Datei (%1)</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, not a font here: drawn in %2</source>
        <translation>„%1“, hier keine Schrift: gezeichnet in %2</translation>
    </message>
</context>
<context>
    <name>CPlaySessionDialog</name>
    <message>
        <source>Play Session - %1</source>
        <translation>Sitzung abspielen - %1</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Abspielen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
</context>
<context>
    <name>CPngEncoder</name>
    <message>
        <source>The image could not be written.</source>
        <translation>Das Bild konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The image could not be compressed.</source>
        <translation>Das Bild konnte nicht komprimiert werden.</translation>
    </message>
</context>
<context>
    <name>CPngExport</name>
    <message>
        <source>The image could not be made of the picture&apos;s colours.</source>
        <translation>Das Bild ließ sich nicht aus den Farben des Bildes erstellen.</translation>
    </message>
    <message>
        <source>The picture has no pixels to export.</source>
        <translation>Das Bild hat keine Pixel zum Exportieren.</translation>
    </message>
    <message>
        <source>The frames of an animation must all be the same size.</source>
        <translation>Die Einzelbilder einer Animation müssen alle gleich groß sein.</translation>
    </message>
</context>
<context>
    <name>CPresenceFollower</name>
    <message>
        <source>%1 is back</source>
        <translation>%1 ist wieder da</translation>
    </message>
    <message>
        <source>%1 joined</source>
        <translation>%1 ist beigetreten</translation>
    </message>
    <message>
        <source>a guest</source>
        <translation>ein Gast</translation>
    </message>
    <message>
        <source>participant %1</source>
        <translation>Teilnehmer %1</translation>
    </message>
    <message>
        <source>%1 other</source>
        <translation>%1 weiterer</translation>
    </message>
    <message>
        <source>%1 others</source>
        <translation>%1 weitere</translation>
    </message>
    <message>
        <source>%1 guests</source>
        <translation>%1 Gäste</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>%1 is here</source>
        <translation>%1 ist da</translation>
    </message>
    <message>
        <source>%1 are here</source>
        <translation>%1 sind da</translation>
    </message>
    <message>
        <source>%1 lost the connection</source>
        <translation>%1 hat die Verbindung verloren</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 ist gegangen</translation>
    </message>
</context>
<context>
    <name>CPresenceNotes</name>
    <message>
        <source>guest</source>
        <translation>Gast</translation>
    </message>
    <message>
        <source>%1 (guest)</source>
        <translation>%1 (Gast)</translation>
    </message>
    <message>
        <source>participant %1</source>
        <translation>Teilnehmer %1</translation>
    </message>
    <message>
        <source>%1 joined</source>
        <translation>%1 ist beigetreten</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 ist gegangen</translation>
    </message>
</context>
<context>
    <name>CProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CPropertiesDialog</name>
    <message>
        <source>Picture Properties</source>
        <translation>Bildeigenschaften</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Gruppe:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>CCYYMMDD</source>
        <translation>JJJJMMTT</translation>
    </message>
    <message>
        <source>Comments:</source>
        <translation>Kommentare:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Display:</source>
        <translation>Anzeige:</translation>
    </message>
    <message>
        <source>iCE colours (bright backgrounds, no blinking)</source>
        <translation>iCE-Farben (helle Hintergründe, kein Blinken)</translation>
    </message>
    <message>
        <source>9-pixel letter spacing</source>
        <translation>9 Pixel breite Zeichen</translation>
    </message>
    <message>
        <source>Legacy aspect ratio (taller cells)</source>
        <translation>Altes Seitenverhältnis (höhere Zellen)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The title holds a character that code page 437 does not have.</source>
        <translation>Der Titel enthält ein Zeichen, das Codepage 437 nicht hat.</translation>
    </message>
    <message>
        <source>The author holds a character that code page 437 does not have.</source>
        <translation>Der Autor enthält ein Zeichen, das Codepage 437 nicht hat.</translation>
    </message>
    <message>
        <source>The group holds a character that code page 437 does not have.</source>
        <translation>Die Gruppe enthält ein Zeichen, das Codepage 437 nicht hat.</translation>
    </message>
    <message>
        <source>Enter the date as CCYYMMDD (20240131 for 31 January 2024), or leave it empty.</source>
        <translation>Geben Sie das Datum als JJJJMMTT ein (20240131 für den 31. Januar 2024) oder lassen Sie es leer.</translation>
    </message>
    <message>
        <source>Enter no more than 255 comment lines.</source>
        <translation>Geben Sie höchstens 255 Kommentarzeilen ein.</translation>
    </message>
    <message>
        <source>Comment line %1 is longer than 64 characters.</source>
        <translation>Kommentarzeile %1 ist länger als 64 Zeichen.</translation>
    </message>
    <message>
        <source>The comment holds a character that code page 437 does not have.</source>
        <translation>Der Kommentar enthält ein Zeichen, das Codepage 437 nicht hat.</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Schrift:</translation>
    </message>
    <message>
        <source>Its own: %1</source>
        <translation>Eigene: %1</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Farben:</translation>
    </message>
</context>
<context>
    <name>CQtModalService</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CQuorvelApp</name>
    <message>
        <source>Socket initialization failed!</source>
        <translation>Die Socket-Initialisierung ist fehlgeschlagen!</translation>
    </message>
    <message>
        <source>The font file font.fnt was not found, so characters show as blank cells.</source>
        <translation>Die Schriftdatei font.fnt wurde nicht gefunden, daher erscheinen Zeichen als leere Zellen.</translation>
    </message>
    <message>
        <source>The program&apos;s own folder, where it is looked for, could not be determined.</source>
        <translation>Der Ordner des Programms, in dem sie gesucht wird, ließ sich nicht bestimmen.</translation>
    </message>
    <message>
        <source>Looked for:</source>
        <translation>Gesucht in:</translation>
    </message>
    <message>
        <source>The user guide guide.md was not found.</source>
        <translation>Das Benutzerhandbuch guide.md wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Session Records (*.qrec)</source>
        <translation>Sitzungsaufzeichnungen (*.qrec)</translation>
    </message>
</context>
<context>
    <name>CQuorvelDoc</name>
    <message>
        <source>Reading %1...</source>
        <translation>%1 wird gelesen...</translation>
    </message>
    <message>
        <source>Saving %1...</source>
        <translation>%1 wird gespeichert...</translation>
    </message>
    <message>
        <source>Failed to save document.</source>
        <translation>Das Dokument konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The picture&apos;s description was changed by a participant: File &gt; Properties shows it.</source>
        <translation>Die Beschreibung des Bildes wurde von einem Teilnehmer geändert: Datei &gt; Eigenschaften zeigt sie.</translation>
    </message>
    <message>
        <source>%1 (Canvas &gt; Reconnect Now, or Break Connection to stop).</source>
        <translation>%1 (Leinwand &gt; Jetzt neu verbinden, oder Verbindung trennen zum Aufhören).</translation>
    </message>
    <message>
        <source>Cannot keep the session&apos;s journal!</source>
        <translation>Das Journal der Sitzung kann nicht geführt werden!</translation>
    </message>
    <message>
        <source>Unable to create listening socket!</source>
        <translation>Der lauschende Socket kann nicht angelegt werden!</translation>
    </message>
    <message>
        <source>Cannot record the session!</source>
        <translation>Die Sitzung kann nicht aufgezeichnet werden!</translation>
    </message>
    <message>
        <source>Cannot start listening socket!</source>
        <translation>Der lauschende Socket kann nicht gestartet werden!</translation>
    </message>
    <message>
        <source>Unable to serve the web page!</source>
        <translation>Die Webseite kann nicht bereitgestellt werden!</translation>
    </message>
    <message>
        <source>Spectators watch at %1</source>
        <translation>Zuschauer sehen zu: %1</translation>
    </message>
    <message>
        <source>Stopped serving on port %1; the session has ended for every copy.</source>
        <translation>Server auf Port %1 beendet; die Sitzung ist für alle Kopien zu Ende.</translation>
    </message>
    <message>
        <source>Stopped reconnecting to %1.</source>
        <translation>Neues Verbinden mit %1 beendet.</translation>
    </message>
    <message>
        <source>Stopped connecting to %1.</source>
        <translation>Verbinden mit %1 beendet.</translation>
    </message>
    <message>
        <source>Left the session at %1.</source>
        <translation>Die Sitzung auf %1 verlassen.</translation>
    </message>
    <message>
        <source>The session at %1 has ended.</source>
        <translation>Die Sitzung auf %1 ist zu Ende.</translation>
    </message>
    <message>
        <source>The session at %1 has ended; everything drawn here had reached the server.</source>
        <translation>Die Sitzung auf %1 ist zu Ende; alles hier Gezeichnete hatte den Server erreicht.</translation>
    </message>
    <message>
        <source>The session at %1 has ended; the server had not confirmed the last %2 change drawn here.</source>
        <translation>Die Sitzung auf %1 ist zu Ende; der Server hatte die letzte %2 hier gezeichnete Änderung nicht bestätigt.</translation>
    </message>
    <message>
        <source>The session at %1 has ended; the server had not confirmed the last %2 changes drawn here.</source>
        <translation>Die Sitzung auf %1 ist zu Ende; der Server hatte die letzten %2 hier gezeichneten Änderungen nicht bestätigt.</translation>
    </message>
    <message>
        <source>This window serves the shared picture. Closing it ends the session for the other copy.
Close it anyway?</source>
        <translation>Dieses Fenster stellt das geteilte Bild bereit. Wird es geschlossen, endet die Sitzung für die andere Kopie.
Trotzdem schließen?</translation>
    </message>
    <message>
        <source>This window serves the shared picture. Closing it ends the session for the %1 other copies.
Close it anyway?</source>
        <translation>Dieses Fenster stellt das geteilte Bild bereit. Wird es geschlossen, endet die Sitzung für die %1 anderen Kopien.
Trotzdem schließen?</translation>
    </message>
    <message>
        <source>Serving on port %1, %2 copy</source>
        <translation>Server auf Port %1, %2 Kopie</translation>
    </message>
    <message>
        <source>Serving on port %1, %2 copies</source>
        <translation>Server auf Port %1, %2 Kopien</translation>
    </message>
    <message>
        <source>The connection to %1 was lost; reconnecting in %2 s</source>
        <translation>Die Verbindung zu %1 ist verloren; neues Verbinden in %2 s</translation>
    </message>
    <message>
        <source>Connecting to %1...</source>
        <translation>Verbinden mit %1...</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Verbunden mit %1</translation>
    </message>
    <message>
        <source>The server&apos;s picture is older than this window&apos;s: the server at %1 was started again and lacks changes it had confirmed here.
Yes: send this window&apos;s picture.
No: take the server&apos;s.
Cancel: keep both (opens the server&apos;s in a new window).</source>
        <translation>Das Bild des Servers ist älter als das dieses Fensters: Der Server auf %1 wurde neu gestartet, und ihm fehlen Änderungen, die er hier bestätigt hatte.
Ja: das Bild dieses Fensters senden.
Nein: das des Servers übernehmen.
Abbrechen: beide behalten (öffnet das des Servers in einem neuen Fenster).</translation>
    </message>
    <message>
        <source>This Window&apos;s Picture</source>
        <translation>Bild dieses Fensters</translation>
    </message>
    <message>
        <source>This window&apos;s picture was sent to %1.</source>
        <translation>Das Bild dieses Fensters wurde an %1 gesendet.</translation>
    </message>
    <message>
        <source>Connected to %1 again; nothing drawn here was lost.</source>
        <translation>Wieder mit %1 verbunden; nichts hier Gezeichnete ging verloren.</translation>
    </message>
    <message>
        <source>Connected to %1 again; the last moment before the connection was lost may be missing.</source>
        <translation>Wieder mit %1 verbunden; der letzte Moment vor dem Verbindungsverlust fehlt womöglich.</translation>
    </message>
    <message>
        <source>Saved %1. %2</source>
        <translation>%1 gespeichert. %2</translation>
    </message>
    <message>
        <source>The picture&apos;s font or colours are now the session&apos;s: File &gt; Properties shows them.</source>
        <translation>Schrift oder Farben des Bildes sind jetzt die der Sitzung: Datei &gt; Eigenschaften zeigt sie.</translation>
    </message>
</context>
<context>
    <name>CQuorvelResources</name>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>&amp;Colours</source>
        <translation>&amp;Farben</translation>
    </message>
    <message>
        <source>C&amp;haracters</source>
        <translation>&amp;Zeichen</translation>
    </message>
    <message>
        <source>&amp;Participants</source>
        <translation>&amp;Teilnehmer</translation>
    </message>
    <message>
        <source>Ch&amp;at</source>
        <translation>&amp;Chat</translation>
    </message>
    <message>
        <source>&amp;Undo History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>&amp;Dark Interface</source>
        <translation>&amp;Dunkle Oberfläche</translation>
    </message>
    <message>
        <source>Zoom &amp;In	Ctrl++</source>
        <translation>Ver&amp;größern	Strg++</translation>
    </message>
    <message>
        <source>Zoom &amp;Out	Ctrl+-</source>
        <translation>Ver&amp;kleinern	Strg+-</translation>
    </message>
    <message>
        <source>&amp;Actual Size	Ctrl+0</source>
        <translation>&amp;Originalgröße	Strg+0</translation>
    </message>
    <message>
        <source>&amp;Grid	Ctrl+&apos;</source>
        <translation>&amp;Raster	Strg+&apos;</translation>
    </message>
    <message>
        <source>Gri&amp;d Spacing...</source>
        <translation>Raster&amp;abstand...</translation>
    </message>
    <message>
        <source>&amp;Reference Image...</source>
        <translation>Vor&amp;lagenbild...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;User Guide</source>
        <translation>&amp;Benutzerhandbuch</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;About Quorvel...</source>
        <translation>&amp;Über Quorvel...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>&amp;Neu	Strg+N</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>Ö&amp;ffnen...	Strg+O</translation>
    </message>
    <message>
        <source>Play Sess&amp;ion...</source>
        <translation>Sitzung &amp;abspielen...</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Dru&amp;ckereinrichtung...</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>&amp;Rückgängig	Strg+Z</translation>
    </message>
    <message>
        <source>&amp;Redo	Ctrl+Shift+Z</source>
        <translation>&amp;Wiederherstellen	Strg+Umschalt+Z</translation>
    </message>
    <message>
        <source>Cu&amp;t	Ctrl+X</source>
        <translation>&amp;Ausschneiden	Strg+X</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>&amp;Kopieren	Strg+C</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>&amp;Einfügen	Strg+V</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>&amp;Löschen	Entf</translation>
    </message>
    <message>
        <source>Paste &amp;Transparent	Ctrl+Shift+V</source>
        <translation>&amp;Transparent einfügen	Strg+Umschalt+V</translation>
    </message>
    <message>
        <source>Select &amp;All	Ctrl+Shift+A</source>
        <translation>Alles a&amp;uswählen	Strg+Umschalt+A</translation>
    </message>
    <message>
        <source>Flip &amp;Horizontally	Ctrl+Shift+H</source>
        <translation>&amp;Horizontal spiegeln	Strg+Umschalt+H</translation>
    </message>
    <message>
        <source>Flip &amp;Vertically	Ctrl+Shift+J</source>
        <translation>&amp;Vertikal spiegeln	Strg+Umschalt+J</translation>
    </message>
    <message>
        <source>&amp;Fill Block	Ctrl+Shift+Y</source>
        <translation>Block &amp;füllen	Strg+Umschalt+Y</translation>
    </message>
    <message>
        <source>Move Block &amp;Up	Alt+Up</source>
        <translation>Block nach &amp;oben	Alt+Hoch</translation>
    </message>
    <message>
        <source>Move Block &amp;Down	Alt+Down</source>
        <translation>Block nach u&amp;nten	Alt+Herunter</translation>
    </message>
    <message>
        <source>Move Block &amp;Left	Alt+Left</source>
        <translation>Block nach l&amp;inks	Alt+Links</translation>
    </message>
    <message>
        <source>Move Block &amp;Right	Alt+Right</source>
        <translation>Block nach re&amp;chts	Alt+Rechts</translation>
    </message>
    <message>
        <source>	Ctrl+Shift+%1</source>
        <translation>	Strg+Umschalt+%1</translation>
    </message>
    <message>
        <source>&amp;Filled</source>
        <translation>&amp;Gefüllt</translation>
    </message>
    <message>
        <source>Half-Block &amp;Pixels</source>
        <translation>Halbblock-&amp;Pixel</translation>
    </message>
    <message>
        <source>&amp;Colours Only</source>
        <translation>Nur &amp;Farben</translation>
    </message>
    <message>
        <source>&amp;Single Box Lines</source>
        <translation>&amp;Einfache Rahmenlinien</translation>
    </message>
    <message>
        <source>&amp;Double Box Lines</source>
        <translation>&amp;Doppelte Rahmenlinien</translation>
    </message>
    <message>
        <source>Mirror &amp;Left-Right</source>
        <translation>Spiegeln &amp;links-rechts</translation>
    </message>
    <message>
        <source>Mirror &amp;Top-Bottom</source>
        <translation>Spiegeln &amp;oben-unten</translation>
    </message>
    <message>
        <source>&amp;Next F-Key Set</source>
        <translation>&amp;Nächster F-Tasten-Satz</translation>
    </message>
    <message>
        <source>S&amp;wap Colours	Alt+S</source>
        <translation>Farben &amp;tauschen	Alt+S</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>Load...	Ctrl+L</source>
        <translation>Laden...	Strg+L</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>S&amp;peichern	Strg+S</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Export as PNG...</source>
        <translation>Als PNG e&amp;xportieren...</translation>
    </message>
    <message>
        <source>Propert&amp;ies...</source>
        <translation>&amp;Eigenschaften...</translation>
    </message>
    <message>
        <source>&amp;Print...	Ctrl+P</source>
        <translation>&amp;Drucken...	Strg+P</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Druck&amp;vorschau</translation>
    </message>
    <message>
        <source>Sen&amp;d...</source>
        <translation>Ve&amp;rsenden...</translation>
    </message>
    <message>
        <source>&amp;Canvas</source>
        <translation>&amp;Leinwand</translation>
    </message>
    <message>
        <source>Si&amp;ze...</source>
        <translation>&amp;Größe...</translation>
    </message>
    <message>
        <source>Crop to Con&amp;tent</source>
        <translation>Auf &amp;Inhalt zuschneiden</translation>
    </message>
    <message>
        <source>&amp;Start Server...</source>
        <translation>&amp;Server starten...</translation>
    </message>
    <message>
        <source>&amp;Connect to Server...</source>
        <translation>Mit Server &amp;verbinden...</translation>
    </message>
    <message>
        <source>&amp;Break Connection</source>
        <translation>Verbindung &amp;trennen</translation>
    </message>
    <message>
        <source>&amp;Reconnect Now</source>
        <translation>&amp;Jetzt neu verbinden</translation>
    </message>
    <message>
        <source>Te&amp;xt</source>
        <translation>Te&amp;xt</translation>
    </message>
    <message>
        <source>&amp;Big Letters...</source>
        <translation>&amp;Große Lettern...</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>Neues &amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Überlappend</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>&amp;Symbole anordnen</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>GROSS</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>ROLLEN</translation>
    </message>
    <message>
        <source>Create a new document
New</source>
        <translation>Ein neues Dokument anlegen
Neu</translation>
    </message>
    <message>
        <source>Open an existing document
Open</source>
        <translation>Ein vorhandenes Dokument öffnen
Öffnen</translation>
    </message>
    <message>
        <source>Close the active document
Close</source>
        <translation>Das aktive Dokument schließen
Schließen</translation>
    </message>
    <message>
        <source>Save the active document
Save</source>
        <translation>Das aktive Dokument speichern
Speichern</translation>
    </message>
    <message>
        <source>Save the active document with a new name
Save As</source>
        <translation>Das aktive Dokument unter einem neuen Namen speichern
Speichern unter</translation>
    </message>
    <message>
        <source>Change the printer and printing options
Print Setup</source>
        <translation>Den Drucker und die Druckoptionen ändern
Druckereinrichtung</translation>
    </message>
    <message>
        <source>Print the active document
Print</source>
        <translation>Das aktive Dokument drucken
Drucken</translation>
    </message>
    <message>
        <source>Display full pages
Print Preview</source>
        <translation>Ganze Seiten anzeigen
Druckvorschau</translation>
    </message>
    <message>
        <source>Send the active document through electronic mail
Send Mail</source>
        <translation>Das aktive Dokument per E-Mail versenden
E-Mail senden</translation>
    </message>
    <message>
        <source>Save the picture as a PNG image
Export as PNG</source>
        <translation>Das Bild als PNG-Bild speichern
Als PNG exportieren</translation>
    </message>
    <message>
        <source>Show and edit the picture&apos;s title, author, group, date and comments
Properties</source>
        <translation>Titel, Autor, Gruppe, Datum und Kommentare des Bildes anzeigen und bearbeiten
Eigenschaften</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>Die Auswahl kopieren und in die Zwischenablage legen
Kopieren</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>Die Auswahl ausschneiden und in die Zwischenablage legen
Ausschneiden</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>Den Inhalt der Zwischenablage einfügen
Einfügen</translation>
    </message>
    <message>
        <source>Undo the last action
Undo</source>
        <translation>Die letzte Aktion rückgängig machen
Rückgängig</translation>
    </message>
    <message>
        <source>Redo the previously undone action
Redo</source>
        <translation>Die zuvor rückgängig gemachte Aktion wiederherstellen
Wiederherstellen</translation>
    </message>
    <message>
        <source>Erase the selection
Delete</source>
        <translation>Die Auswahl löschen
Löschen</translation>
    </message>
    <message>
        <source>Select the entire picture
Select All</source>
        <translation>Das ganze Bild auswählen
Alles auswählen</translation>
    </message>
    <message>
        <source>OVR</source>
        <translation>ÜBERS</translation>
    </message>
    <message>
        <source>Open another window for the active document
New Window</source>
        <translation>Ein weiteres Fenster für das aktive Dokument öffnen
Neues Fenster</translation>
    </message>
    <message>
        <source>Arrange icons at the bottom of the window
Arrange Icons</source>
        <translation>Symbole am unteren Rand des Fensters anordnen
Symbole anordnen</translation>
    </message>
    <message>
        <source>Arrange windows so they overlap
Cascade Windows</source>
        <translation>Fenster überlappend anordnen
Überlappend</translation>
    </message>
    <message>
        <source>Arrange windows as non-overlapping tiles
Tile Windows</source>
        <translation>Fenster ohne Überlappung nebeneinander anordnen
Nebeneinander</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>Programminformationen, Versionsnummer und Copyright anzeigen
Über</translation>
    </message>
    <message>
        <source>Read how to use the program
User Guide</source>
        <translation>Nachlesen, wie das Programm benutzt wird
Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Play a recorded session back
Play Session</source>
        <translation>Eine aufgezeichnete Sitzung abspielen
Sitzung abspielen</translation>
    </message>
    <message>
        <source>List every key and what it does
Keyboard Shortcuts</source>
        <translation>Alle Tasten und ihre Wirkung auflisten
Tastenkürzel</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>Die Anwendung beenden; fragt, ob Dokumente gespeichert werden sollen
Beenden</translation>
    </message>
    <message>
        <source>Switch to the next window pane
Next Pane</source>
        <translation>Zum nächsten Fensterbereich wechseln
Nächster Bereich</translation>
    </message>
    <message>
        <source>Switch back to the previous window pane
Previous Pane</source>
        <translation>Zum vorigen Fensterbereich zurückwechseln
Voriger Bereich</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation>Die Werkzeugleiste ein- oder ausblenden
Werkzeugleiste ein/aus</translation>
    </message>
    <message>
        <source>Show or hide the colour panel
Toggle Colours</source>
        <translation>Die Farbleiste ein- oder ausblenden
Farben ein/aus</translation>
    </message>
    <message>
        <source>Show or hide the character panel
Toggle Characters</source>
        <translation>Die Zeichenleiste ein- oder ausblenden
Zeichen ein/aus</translation>
    </message>
    <message>
        <source>Draw the picture larger, up to four times its size
Zoom In</source>
        <translation>Das Bild größer zeichnen, bis zur vierfachen Größe
Vergrößern</translation>
    </message>
    <message>
        <source>Draw the picture smaller, down to its actual size
Zoom Out</source>
        <translation>Das Bild kleiner zeichnen, bis zur Originalgröße
Verkleinern</translation>
    </message>
    <message>
        <source>Draw the picture at its actual size
Actual Size</source>
        <translation>Das Bild in Originalgröße zeichnen
Originalgröße</translation>
    </message>
    <message>
        <source>Use a dark look for the whole program, a dark grey around the picture
Dark Interface</source>
        <translation>Ein dunkles Aussehen für das ganze Programm, dunkelgrau um das Bild
Dunkle Oberfläche</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Die Statusleiste ein- oder ausblenden
Statusleiste ein/aus</translation>
    </message>
    <message>
        <source>Draw rectangles and ellipses filled or as outlines
Filled</source>
        <translation>Rechtecke und Ellipsen gefüllt oder als Umriss zeichnen
Gefüllt</translation>
    </message>
    <message>
        <source>Draw lines, shapes and fills in half-block pixels, two to a cell
Half-Block Pixels</source>
        <translation>Linien, Formen und Füllungen in Halbblock-Pixeln zeichnen, zwei je Zelle
Halbblock-Pixel</translation>
    </message>
    <message>
        <source>Fill by colours only, keeping the characters
Colours Only</source>
        <translation>Nur nach Farben füllen, die Zeichen bleiben
Nur Farben</translation>
    </message>
    <message>
        <source>Draw lines and rectangles in single box lines that join the lines they meet
Single Box Lines</source>
        <translation>Linien und Rechtecke in einfachen Rahmenlinien zeichnen, die sich mit den Linien verbinden, auf die sie treffen
Einfache Rahmenlinien</translation>
    </message>
    <message>
        <source>Draw lines and rectangles in double box lines that join the lines they meet
Double Box Lines</source>
        <translation>Linien und Rechtecke in doppelten Rahmenlinien zeichnen, die sich mit den Linien verbinden, auf die sie treffen
Doppelte Rahmenlinien</translation>
    </message>
    <message>
        <source>Draw mirrored about the picture&apos;s upright centre line
Mirror Left-Right</source>
        <translation>Gespiegelt an der senkrechten Mittellinie des Bildes zeichnen
Spiegeln links-rechts</translation>
    </message>
    <message>
        <source>Draw mirrored about the picture&apos;s level centre line
Mirror Top-Bottom</source>
        <translation>Gespiegelt an der waagerechten Mittellinie des Bildes zeichnen
Spiegeln oben-unten</translation>
    </message>
    <message>
        <source>Give F1 to F12 the next set of characters
Next F-Key Set</source>
        <translation>F1 bis F12 den nächsten Zeichensatz geben
Nächster F-Tasten-Satz</translation>
    </message>
    <message>
        <source>Swap the foreground and background colours
Swap Colours</source>
        <translation>Vordergrund- und Hintergrundfarbe tauschen
Farben tauschen</translation>
    </message>
    <message>
        <source>Paste the Clipboard&apos;s cells, leaving the picture where they are blank
Paste Transparent</source>
        <translation>Die Zellen der Zwischenablage einfügen; wo sie leer sind, bleibt das Bild
Transparent einfügen</translation>
    </message>
    <message>
        <source>Mirror the selection left to right
Flip Horizontally</source>
        <translation>Die Auswahl von links nach rechts spiegeln
Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Mirror the selection top to bottom
Flip Vertically</source>
        <translation>Die Auswahl von oben nach unten spiegeln
Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Fill the selection with the current character and colours
Fill Block</source>
        <translation>Die Auswahl mit dem aktuellen Zeichen und den aktuellen Farben füllen
Block füllen</translation>
    </message>
    <message>
        <source>Move the selection one row up
Move Block Up</source>
        <translation>Die Auswahl eine Zeile nach oben verschieben
Block nach oben</translation>
    </message>
    <message>
        <source>Move the selection one row down
Move Block Down</source>
        <translation>Die Auswahl eine Zeile nach unten verschieben
Block nach unten</translation>
    </message>
    <message>
        <source>Move the selection one column left
Move Block Left</source>
        <translation>Die Auswahl eine Spalte nach links verschieben
Block nach links</translation>
    </message>
    <message>
        <source>Move the selection one column right
Move Block Right</source>
        <translation>Die Auswahl eine Spalte nach rechts verschieben
Block nach rechts</translation>
    </message>
    <message>
        <source>Show or hide the list of participants in a shared picture
Toggle Participants</source>
        <translation>Die Liste der Teilnehmer an einem geteilten Bild ein- oder ausblenden
Teilnehmer ein/aus</translation>
    </message>
    <message>
        <source>Show or hide the chat of a shared picture
Toggle Chat</source>
        <translation>Den Chat eines geteilten Bildes ein- oder ausblenden
Chat ein/aus</translation>
    </message>
    <message>
        <source>Show or hide a grid over the picture in this window, every few cells
Grid</source>
        <translation>Ein Raster über dem Bild in diesem Fenster ein- oder ausblenden, alle paar Zellen
Raster</translation>
    </message>
    <message>
        <source>Choose every how many cells the grid draws a line
Grid Spacing</source>
        <translation>Wählen, alle wie viele Zellen das Raster eine Linie zieht
Rasterabstand</translation>
    </message>
    <message>
        <source>Show an image under the picture in this window, to draw after
Reference Image</source>
        <translation>Ein Bild unter dem Bild in diesem Fenster zeigen, zum Nachzeichnen
Vorlagenbild</translation>
    </message>
    <message>
        <source>Show or hide the list of steps that undo and redo go through
Toggle Undo History</source>
        <translation>Die Liste der Schritte ein- oder ausblenden, durch die Rückgängig und Wiederherstellen gehen
Verlauf ein/aus</translation>
    </message>
    <message>
        <source>Change the picture&apos;s width and height, keeping the cells from the top-left
Size</source>
        <translation>Breite und Höhe des Bildes ändern, die Zellen bleiben von oben links an erhalten
Größe</translation>
    </message>
    <message>
        <source>Type a word at the cursor in big letters from a font of the era (.tdf)
Big Letters</source>
        <translation>Ein Wort an der Schreibmarke in großen Lettern aus einer Schrift jener Zeit (.tdf) schreiben
Große Lettern</translation>
    </message>
    <message>
        <source>Drop the blank rows and columns at the right and bottom of the picture
Crop to Content</source>
        <translation>Die leeren Zeilen und Spalten am rechten und unteren Rand des Bildes entfernen
Auf Inhalt zuschneiden</translation>
    </message>
    <message>
        <source>Open this document</source>
        <translation>Dieses Dokument öffnen</translation>
    </message>
    <message>
        <source>Move the cursor up one row</source>
        <translation>Die Schreibmarke eine Zeile nach oben bewegen</translation>
    </message>
    <message>
        <source>Move the cursor down one row</source>
        <translation>Die Schreibmarke eine Zeile nach unten bewegen</translation>
    </message>
    <message>
        <source>Move the cursor left one cell</source>
        <translation>Die Schreibmarke eine Zelle nach links bewegen</translation>
    </message>
    <message>
        <source>Move the cursor right one cell</source>
        <translation>Die Schreibmarke eine Zelle nach rechts bewegen</translation>
    </message>
    <message>
        <source>Move the cursor to the start of the row</source>
        <translation>Die Schreibmarke an den Anfang der Zeile bewegen</translation>
    </message>
    <message>
        <source>Move the cursor to the end of the row</source>
        <translation>Die Schreibmarke an das Ende der Zeile bewegen</translation>
    </message>
    <message>
        <source>Move the cursor to the last row</source>
        <translation>Die Schreibmarke in die letzte Zeile bewegen</translation>
    </message>
    <message>
        <source>Move the cursor to the first row</source>
        <translation>Die Schreibmarke in die erste Zeile bewegen</translation>
    </message>
    <message>
        <source>Move the cursor down one page</source>
        <translation>Die Schreibmarke eine Seite nach unten bewegen</translation>
    </message>
    <message>
        <source>Move the cursor up one page</source>
        <translation>Die Schreibmarke eine Seite nach oben bewegen</translation>
    </message>
    <message>
        <source>Move the cursor to the first cell of the picture</source>
        <translation>Die Schreibmarke in die erste Zelle des Bildes bewegen</translation>
    </message>
    <message>
        <source>Move the cursor to the last cell of the picture</source>
        <translation>Die Schreibmarke in die letzte Zelle des Bildes bewegen</translation>
    </message>
    <message>
        <source>Extend the block up one row</source>
        <translation>Den Block um eine Zeile nach oben erweitern</translation>
    </message>
    <message>
        <source>Extend the block down one row</source>
        <translation>Den Block um eine Zeile nach unten erweitern</translation>
    </message>
    <message>
        <source>Extend the block left one cell</source>
        <translation>Den Block um eine Zelle nach links erweitern</translation>
    </message>
    <message>
        <source>Extend the block right one cell</source>
        <translation>Den Block um eine Zelle nach rechts erweitern</translation>
    </message>
    <message>
        <source>Extend the block to the start of the row</source>
        <translation>Den Block bis zum Anfang der Zeile erweitern</translation>
    </message>
    <message>
        <source>Extend the block to the end of the row</source>
        <translation>Den Block bis zum Ende der Zeile erweitern</translation>
    </message>
    <message>
        <source>Extend the block to the last row</source>
        <translation>Den Block bis zur letzten Zeile erweitern</translation>
    </message>
    <message>
        <source>Extend the block to the first row</source>
        <translation>Den Block bis zur ersten Zeile erweitern</translation>
    </message>
    <message>
        <source>Extend the block down one page</source>
        <translation>Den Block um eine Seite nach unten erweitern</translation>
    </message>
    <message>
        <source>Extend the block up one page</source>
        <translation>Den Block um eine Seite nach oben erweitern</translation>
    </message>
    <message>
        <source>Extend the block to the first cell of the picture</source>
        <translation>Den Block bis zur ersten Zelle des Bildes erweitern</translation>
    </message>
    <message>
        <source>Extend the block to the last cell of the picture</source>
        <translation>Den Block bis zur letzten Zelle des Bildes erweitern</translation>
    </message>
    <message>
        <source>Delete the character left of the cursor and close the gap in the row</source>
        <translation>Das Zeichen links der Schreibmarke löschen und die Lücke in der Zeile schließen</translation>
    </message>
    <message>
        <source>Delete the character at the cursor and close the gap (with a block: erase it)</source>
        <translation>Das Zeichen an der Schreibmarke löschen und die Lücke schließen (bei einem Block: ihn leeren)</translation>
    </message>
    <message>
        <source>Go to the start of the next row; in insert mode insert a blank row</source>
        <translation>An den Anfang der nächsten Zeile gehen; im Einfügemodus eine leere Zeile einfügen</translation>
    </message>
    <message>
        <source>Switch between insert and overwrite (INS or OVR in the status bar)</source>
        <translation>Zwischen Einfügen und Überschreiben wechseln (EINFG oder ÜBERS in der Statusleiste)</translation>
    </message>
    <message>
        <source>Step the background colour forward</source>
        <translation>Die Hintergrundfarbe eine weiter schalten</translation>
    </message>
    <message>
        <source>Step the background colour back</source>
        <translation>Die Hintergrundfarbe eine zurück schalten</translation>
    </message>
    <message>
        <source>Step the foreground colour forward</source>
        <translation>Die Vordergrundfarbe eine weiter schalten</translation>
    </message>
    <message>
        <source>Step the foreground colour back</source>
        <translation>Die Vordergrundfarbe eine zurück schalten</translation>
    </message>
    <message>
        <source>Read a picture file into the current window</source>
        <translation>Eine Bilddatei in das aktuelle Fenster laden</translation>
    </message>
    <message>
        <source>Type a light shade</source>
        <translation>Eine helle Schattierung schreiben</translation>
    </message>
    <message>
        <source>Type a medium shade</source>
        <translation>Eine mittlere Schattierung schreiben</translation>
    </message>
    <message>
        <source>Type a dark shade</source>
        <translation>Eine dunkle Schattierung schreiben</translation>
    </message>
    <message>
        <source>Type a full block</source>
        <translation>Einen vollen Block schreiben</translation>
    </message>
    <message>
        <source>Nothing: there are no split windows</source>
        <translation>Nichts: Es gibt keine geteilten Fenster</translation>
    </message>
    <message>
        <source>Nothing: kept free</source>
        <translation>Nichts: frei gehalten</translation>
    </message>
</context>
<context>
    <name>CRecoveryDialog</name>
    <message>
        <source>Recover Pictures</source>
        <translation>Bilder retten</translation>
    </message>
    <message>
        <source>Recover %1 picture from a crash?</source>
        <translation>%1 Bild nach einem Absturz retten?</translation>
    </message>
    <message>
        <source>Recover %1 pictures from a crash?</source>
        <translation>%1 Bilder nach einem Absturz retten?</translation>
    </message>
    <message>
        <source>Quorvel ended before this picture was saved.</source>
        <translation>Quorvel wurde beendet, bevor dieses Bild gespeichert war.</translation>
    </message>
    <message>
        <source>Quorvel ended before these pictures were saved.</source>
        <translation>Quorvel wurde beendet, bevor diese Bilder gespeichert waren.</translation>
    </message>
    <message>
        <source>Recover opens the ticked ones as unsaved windows, Discard deletes them; Later keeps them all for the next start, and the unticked ones are kept either way.</source>
        <translation>Retten öffnet die angehakten als ungespeicherte Fenster, Verwerfen löscht sie; Später bewahrt alle für den nächsten Start auf, und die nicht angehakten bleiben in jedem Fall erhalten.</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Last kept</source>
        <translation>Zuletzt gesichert</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Retten</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
</context>
<context>
    <name>CRecoveryFolder</name>
    <message>
        <source>no folder for them is known (neither XDG_STATE_HOME nor HOME is set)</source>
        <translation>kein Ordner dafür ist bekannt (weder XDG_STATE_HOME noch HOME ist gesetzt)</translation>
    </message>
    <message>
        <source>%1: no folder of its own could be made there</source>
        <translation>%1: dort ließ sich kein eigener Ordner anlegen</translation>
    </message>
</context>
<context>
    <name>CRecoveryKeeper</name>
    <message>
        <source>Unsaved pictures cannot be kept against a crash: %1.</source>
        <translation>Ungespeicherte Bilder können nicht gegen einen Absturz gesichert werden: %1.</translation>
    </message>
    <message>
        <source>This picture cannot be kept against a crash: %1</source>
        <translation>Dieses Bild kann nicht gegen einen Absturz gesichert werden: %1</translation>
    </message>
    <message>
        <source>%1 (never saved)</source>
        <translation>%1 (nie gespeichert)</translation>
    </message>
    <message>
        <source>%1 could not be recovered: %2 Its copy is kept in %3.</source>
        <translation>%1 konnte nicht wiederhergestellt werden: %2 Die Kopie bleibt in %3 erhalten.</translation>
    </message>
</context>
<context>
    <name>CReferenceImageDialog</name>
    <message>
        <source>Reference Image</source>
        <translation>Vorlagenbild</translation>
    </message>
    <message>
        <source>An image to draw after, shown under this window&apos;s picture only: it is never saved, exported or sent.</source>
        <translation>Ein Bild zum Nachzeichnen, nur unter dem Bild dieses Fensters gezeigt: Es wird nie gespeichert, exportiert oder gesendet.</translation>
    </message>
    <message>
        <source>&amp;Image:</source>
        <translation>&amp;Vorlage:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>&amp;Picture:</source>
        <translation>&amp;Bild:</translation>
    </message>
    <message>
        <source>% over the image</source>
        <translation>% über der Vorlage</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Images (*.png;*.jpg;*.jpeg)</source>
        <translation>Bilder (*.png;*.jpg;*.jpeg)</translation>
    </message>
</context>
<context>
    <name>CServerOptionsDialog</name>
    <message>
        <source>Server Options</source>
        <translation>Server-Einstellungen</translation>
    </message>
    <message>
        <source>To start a server, you must specify what port to transfer data through.  The port must be available, and must be different for every Quorvel server that you start.</source>
        <translation>Um einen Server zu starten, geben Sie den Port an, über den die Daten übertragen werden.  Der Port muss frei sein und für jeden Quorvel-Server, den Sie starten, ein anderer.</translation>
    </message>
    <message>
        <source>A&amp;lias:</source>
        <translation>A&amp;lias:</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>&amp;Record to:</source>
        <translation>&amp;Aufnahme:</translation>
    </message>
    <message>
        <source>&amp;Web page for spectators</source>
        <translation>&amp;Webseite für Zuschauer</translation>
    </message>
    <message>
        <source>W&amp;eb port:</source>
        <translation>W&amp;eb-Port:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>CSessionJournal</name>
    <message>
        <source>%1 change</source>
        <translation>%1 Änderung</translation>
    </message>
    <message>
        <source>%1 changes</source>
        <translation>%1 Änderungen</translation>
    </message>
    <message>
        <source>the session&apos;s journal could not be written to %1: %2</source>
        <translation>das Journal der Sitzung konnte nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1; it was not applied</source>
        <translation>%1; es wurde nicht angewandt</translation>
    </message>
    <message>
        <source>the journal %1 holds %2 that were not applied: the picture served is not its file as it was saved</source>
        <translation>das Journal %1 enthält %2, die nicht angewandt wurden: Das bereitgestellte Bild ist nicht seine Datei, wie sie gespeichert wurde</translation>
    </message>
    <message>
        <source>the journal %1 holds %2 made before %3 was last changed; they were not applied</source>
        <translation>das Journal %1 enthält %2 aus der Zeit, bevor %3 zuletzt geändert wurde; sie wurden nicht angewandt</translation>
    </message>
</context>
<context>
    <name>CSessionRecordReader</name>
    <message>
        <source>%1 is not a session record</source>
        <translation>%1 ist keine Sitzungsaufzeichnung</translation>
    </message>
    <message>
        <source>%1 is a session record of version %2; this version of Quorvel plays versions %3 to %4 only</source>
        <translation>%1 ist eine Sitzungsaufzeichnung der Version %2; diese Version von Quorvel spielt nur die Versionen %3 bis %4 ab</translation>
    </message>
    <message>
        <source>%1 is damaged at its first entry</source>
        <translation>%1 ist beim ersten Eintrag beschädigt</translation>
    </message>
    <message>
        <source>%1 holds no picture</source>
        <translation>%1 enthält kein Bild</translation>
    </message>
    <message>
        <source>%1 does not begin with a picture</source>
        <translation>%1 beginnt nicht mit einem Bild</translation>
    </message>
    <message>
        <source>%1 is damaged after %2 entries; the rest is left out</source>
        <translation>%1 ist nach %2 Einträgen beschädigt; der Rest wird ausgelassen</translation>
    </message>
    <message>
        <source>%1 ends inside an entry (cut off while it was written); it plays up to the entry before</source>
        <translation>%1 endet mitten in einem Eintrag (beim Schreiben abgeschnitten); es wird bis zum Eintrag davor abgespielt</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>CSessionRecordWriter</name>
    <message>
        <source>the session could not be recorded to %1: %2</source>
        <translation>die Sitzung konnte nicht nach %1 aufgezeichnet werden: %2</translation>
    </message>
    <message>
        <source>it is a symbolic link to a file that is not there</source>
        <translation>das ist ein symbolischer Link auf eine Datei, die es nicht gibt</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>das ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>the file already holds something</source>
        <translation>die Datei enthält schon etwas</translation>
    </message>
    <message>
        <source>the session&apos;s journal could not be written to %1: %2</source>
        <translation>das Journal der Sitzung konnte nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the journal %1 is in use by another server</source>
        <translation>das Journal %1 wird von einem anderen Server benutzt</translation>
    </message>
    <message>
        <source>an entry came out longer or shorter than it was counted</source>
        <translation>ein Eintrag wurde länger oder kürzer als gezählt</translation>
    </message>
    <message>
        <source>it is in use by another server</source>
        <translation>die Datei wird von einem anderen Server benutzt</translation>
    </message>
</context>
<context>
    <name>CSessionServer</name>
    <message>
        <source>restored %1 made after the last save</source>
        <translation>%1 nach dem letzten Speichern wiederhergestellt</translation>
    </message>
</context>
<context>
    <name>CShortcutList</name>
    <message>
        <source>In a picture</source>
        <translation>In einem Bild</translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation>Überall</translation>
    </message>
    <message>
        <source>Any other key</source>
        <translation>Jede andere Taste</translation>
    </message>
    <message>
        <source>Types its character in the current colours</source>
        <translation>Schreibt ihr Zeichen in den aktuellen Farben</translation>
    </message>
</context>
<context>
    <name>CShortcutsDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>a key or a word, e.g. Ctrl or colour</source>
        <translation>eine Taste oder ein Wort, z. B. Strg oder Farbe</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>Wirkung</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Wo</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>CSizeDialog</name>
    <message>
        <source>Picture Size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>The cells are kept from the top-left; new cells are blank.</source>
        <translation>Die Zellen bleiben von oben links an erhalten; neue Zellen sind leer.</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Breite:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Höhe:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CTdfFont</name>
    <message>
        <source>outline</source>
        <translation>Umriss</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>block</source>
        <translation>Block</translation>
    </message>
</context>
<context>
    <name>CTdfGlyph</name>
    <message>
        <source>its place lies outside the font&apos;s data</source>
        <translation>seine Stelle liegt außerhalb der Daten der Schrift</translation>
    </message>
    <message>
        <source>its data runs past the end of the font&apos;s data</source>
        <translation>seine Daten reichen über das Ende der Daten der Schrift hinaus</translation>
    </message>
    <message>
        <source>it is more than %1 rows high</source>
        <translation>er ist höher als %1 Zeilen</translation>
    </message>
    <message>
        <source>it is more than %1 cells wide</source>
        <translation>er ist breiter als %1 Zellen</translation>
    </message>
    <message>
        <source>its size of %1 x %2 cells is more than %3 x %4</source>
        <translation>seine Größe von %1 x %2 Zellen ist mehr als %3 x %4</translation>
    </message>
</context>
<context>
    <name>CTdfReader</name>
    <message>
        <source>it is larger than %1 MiB, which no font file is</source>
        <translation>sie ist größer als %1 MiB, das ist keine Schriftdatei</translation>
    </message>
    <message>
        <source>it is not a TheDraw font file: it does not begin with the mark such a file begins with</source>
        <translation>sie ist keine TheDraw-Schriftdatei: Sie beginnt nicht mit der Kennung, mit der eine solche Datei beginnt</translation>
    </message>
    <message>
        <source>it holds more than %1 fonts; the rest were left out</source>
        <translation>sie enthält mehr als %1 Schriften; der Rest wurde ausgelassen</translation>
    </message>
    <message>
        <source>the bytes from byte %1 on begin no font; they were left out</source>
        <translation>die Bytes ab Byte %1 beginnen keine Schrift; sie wurden ausgelassen</translation>
    </message>
    <message>
        <source>it holds no fonts</source>
        <translation>sie enthält keine Schriften</translation>
    </message>
    <message>
        <source>font %1</source>
        <translation>Schrift %1</translation>
    </message>
    <message>
        <source>%1 was left out: the file ends inside its header</source>
        <translation>%1 wurde ausgelassen: Die Datei endet mitten in ihrem Kopf</translation>
    </message>
    <message>
        <source>%1 was left out: its letters need %2 bytes and the file ends after %3</source>
        <translation>%1 wurde ausgelassen: Ihre Buchstaben brauchen %2 Bytes, und die Datei endet nach %3</translation>
    </message>
    <message>
        <source>%1 was left out: it is of a kind this program does not know (%2)</source>
        <translation>%1 wurde ausgelassen: Sie ist von einer Art, die dieses Programm nicht kennt (%2)</translation>
    </message>
    <message>
        <source>%1: the letter %2 was left out: %3</source>
        <translation>%1: Der Buchstabe %2 wurde ausgelassen: %3</translation>
    </message>
    <message>
        <source>%1 was left out: it has no letters</source>
        <translation>%1 wurde ausgelassen: Sie hat keine Buchstaben</translation>
    </message>
</context>
<context>
    <name>CToolBar</name>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>CToolList</name>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Drag to select a block; drag inside it to move it</source>
        <translation>Ziehen wählt einen Block aus; Ziehen darin verschiebt ihn</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Stift</translation>
    </message>
    <message>
        <source>Draw the current character in the current colours</source>
        <translation>Das aktuelle Zeichen in den aktuellen Farben zeichnen</translation>
    </message>
    <message>
        <source>Colour Brush</source>
        <translation>Farbpinsel</translation>
    </message>
    <message>
        <source>Paint the current colours, keeping the characters</source>
        <translation>Die aktuellen Farben malen, die Zeichen bleiben</translation>
    </message>
    <message>
        <source>Character Brush</source>
        <translation>Zeichenpinsel</translation>
    </message>
    <message>
        <source>Paint the current character, keeping the colours</source>
        <translation>Das aktuelle Zeichen malen, die Farben bleiben</translation>
    </message>
    <message>
        <source>Half-Block Brush</source>
        <translation>Halbblock-Pinsel</translation>
    </message>
    <message>
        <source>Draw half-block pixels in the foreground colour; Shift+click draws a line</source>
        <translation>Halbblock-Pixel in der Vordergrundfarbe zeichnen; Umschalt+Klick zieht eine Linie</translation>
    </message>
    <message>
        <source>Shading Brush</source>
        <translation>Schattierpinsel</translation>
    </message>
    <message>
        <source>Shade cells from light to full block; Ctrl+drag shades back</source>
        <translation>Zellen von hell bis zum vollen Block schattieren; Strg+Ziehen schattiert zurück</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Drag a straight line</source>
        <translation>Eine gerade Linie ziehen</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Drag a rectangle</source>
        <translation>Ein Rechteck ziehen</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Drag an ellipse</source>
        <translation>Eine Ellipse ziehen</translation>
    </message>
    <message>
        <source>Flood Fill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Fill the area of alike cells under the mouse</source>
        <translation>Die Fläche gleicher Zellen unter der Maus füllen</translation>
    </message>
    <message>
        <source>Colour Picker</source>
        <translation>Farbpipette</translation>
    </message>
    <message>
        <source>Take the character and colours of a cell (Alt+click with any tool)</source>
        <translation>Zeichen und Farben einer Zelle übernehmen (Alt+Klick mit jedem Werkzeug)</translation>
    </message>
</context>
<context>
    <name>CUndoHistory</name>
    <message>
        <source>Insert Row</source>
        <translation>Zeile einfügen</translation>
    </message>
    <message>
        <source>Typing</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeitung</translation>
    </message>
</context>
<context>
    <name>CUndoHistoryPanel</name>
    <message>
        <source>Start</source>
        <translation>Anfang</translation>
    </message>
</context>
<context>
    <name>CUserGuideDialog</name>
    <message>
        <source>Quorvel User Guide</source>
        <translation>Quorvel-Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>CWidthDialog</name>
    <message>
        <source>Enter the width of the Binary file</source>
        <translation>Breite der Binärdatei eingeben</translation>
    </message>
    <message>
        <source>The binary file you requested to open does not contain information about how wide the picture is.  Please enter the width (in characters) of the picture:</source>
        <translation>Die Binärdatei, die Sie öffnen möchten, enthält keine Angabe darüber, wie breit das Bild ist.  Bitte geben Sie die Breite des Bildes (in Zeichen) ein:</translation>
    </message>
    <message>
        <source>Width of Binary Picture</source>
        <translation>Breite des Binärbildes</translation>
    </message>
    <message>
        <source>Do not ask me again, use above as default</source>
        <translation>Nicht mehr fragen, diese als Vorgabe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CWinApp</name>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
</context>
<context>
    <name>CXBinFormat</name>
    <message>
        <source>The file</source>
        <translation>Die Datei</translation>
    </message>
    <message>
        <source>%1 is not an XBin file: its header is cut short.</source>
        <translation>%1 ist keine XBin-Datei: Ihr Kopf ist abgeschnitten.</translation>
    </message>
    <message>
        <source>%1 is not an XBin file: it does not begin with XBIN.</source>
        <translation>%1 ist keine XBin-Datei: Sie beginnt nicht mit XBIN.</translation>
    </message>
    <message>
        <source>%1 holds an XBin picture of %2 x %3 cells, which has nothing to show.</source>
        <translation>%1 enthält ein XBin-Bild von %2 x %3 Zellen, das nichts zu zeigen hat.</translation>
    </message>
    <message>
        <source>An XBin file holds at most 65535 x 65535 cells.</source>
        <translation>Eine XBin-Datei fasst höchstens 65535 x 65535 Zellen.</translation>
    </message>
    <message>
        <source>The picture&apos;s own font (8 x %1, %2 characters) is cut short or of no height a font may have; it is drawn in the built-in font.</source>
        <translation>Die eigene Schrift des Bildes (8 x %1, %2 Zeichen) ist abgeschnitten oder hat keine Höhe, die eine Schrift haben darf; das Bild wird in der eingebauten Schrift gezeichnet.</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>%1 looks like %2, not a text-mode picture; it was not loaded.</source>
        <translation>%1 sieht aus wie %2, nicht wie ein Textmodus-Bild; die Datei wurde nicht geladen.</translation>
    </message>
    <message>
        <source>The file</source>
        <translation>Die Datei</translation>
    </message>
    <message>
        <source>%1: the file could not be read as a picture.</source>
        <translation>%1: Die Datei konnte nicht als Bild gelesen werden.</translation>
    </message>
    <message>
        <source>%1: the picture could not be written.</source>
        <translation>%1: Das Bild konnte nicht geschrieben werden.</translation>
    </message>
</context>
</TS>
