<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QtUserInterface</name>
    <message>
        <source>There is no default printer currently selected</source>
        <translation>Es ist kein Standarddrucker ausgewählt</translation>
    </message>
    <message>
        <source>Cannot print %1</source>
        <translation>%1 kann nicht gedruckt werden</translation>
    </message>
</context>
<context>
    <name>WorkingFolder</name>
    <message>
        <source>Cannot create a working folder in %1: %2</source>
        <translation>Der Arbeitsordner in %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Die Datei %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>veltrano::Document</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Not enough memory to open %1</source>
        <translation>Nicht genug Speicher, um %1 zu öffnen</translation>
    </message>
</context>
<context>
    <name>veltrano::MarkLinesDialog</name>
    <message>
        <source>Mark Lines</source>
        <translation>Zeilen markieren</translation>
    </message>
    <message>
        <source>&amp;Lines to show red, as 3-5,12:</source>
        <translation>&amp;Rot zu zeigende Zeilen, etwa 3-5,12:</translation>
    </message>
</context>
<context>
    <name>veltrano::TFindDialog</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>Su&amp;chen nach:</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>&amp;Nur ganzes Wort</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Groß-/Klein&amp;schreibung beachten</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Aufwärts</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>A&amp;bwärts</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>veltrano::TMainForm</name>
    <message>
        <source>Busy converting %1 to HTML.<byte value="xd"/>
%2% completed...</source>
        <translation>%1 wird in HTML umgewandelt.<byte value="xd"/>
%2 % erledigt...</translation>
    </message>
    <message>
        <source>Busy formatting... %1% completed</source>
        <translation>Formatierung läuft... %1 % erledigt</translation>
    </message>
    <message>
        <source>Save current text</source>
        <translation>Den aktuellen Text speichern</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>Loading %1...</source>
        <translation>%1 wird geladen...</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>Save converted version of %1?</source>
        <translation>Umgewandelte Fassung von %1 speichern?</translation>
    </message>
    <message>
        <source>Save the source text to its file</source>
        <translation>Den Quelltext in seine Datei speichern</translation>
    </message>
    <message>
        <source>%1 holds a NUL character on line %2: the file is shown up to line %2.</source>
        <translation>%1 enthält in Zeile %2 ein NUL-Zeichen: Die Datei wird bis Zeile %2 angezeigt.</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>line </source>
        <extracomment>Completed by line numbers; the whole stands for %3 in &quot;...text on %3: they are shown as...&quot;</extracomment>
        <translation>Zeile </translation>
    </message>
    <message>
        <source>lines </source>
        <extracomment>Completed by line numbers; the whole stands for %3 in &quot;...text on %3: they are shown as...&quot;</extracomment>
        <translation>den Zeilen </translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weiteren</translation>
    </message>
    <message>
        <source>&amp;Reopen with Encoding</source>
        <translation>Mit &amp;Kodierung neu öffnen</translation>
    </message>
    <message>
        <source>Read the file again in the encoding it was written in</source>
        <translation>Die Datei in der Kodierung neu einlesen, in der sie geschrieben wurde</translation>
    </message>
    <message>
        <source>Read the file again as %1 text</source>
        <translation>Die Datei als %1-Text neu einlesen</translation>
    </message>
    <message>
        <source>The encoding the source is saved in</source>
        <translation>Die Kodierung, in der der Quelltext gespeichert wird</translation>
    </message>
    <message>
        <source>%1 holds bytes that are not %2 text on %3: they are shown as �.</source>
        <translation>%1 enthält in %3 Bytes, die kein %2-Text sind: Sie werden als � angezeigt.</translation>
    </message>
    <message>
        <source>Pascal files (*.pas;*.pp;*.dpr;*.lpr;*.inc)|*.pas;*.pp;*.dpr;*.lpr;*.inc</source>
        <extracomment>A file dialog&apos;s filter: &quot;Description (patterns)|patterns&quot;, pieces joined by |; only the descriptions are translated.</extracomment>
        <translation>Pascal-Dateien (*.pas;*.pp;*.dpr;*.lpr;*.inc)|*.pas;*.pp;*.dpr;*.lpr;*.inc</translation>
    </message>
    <message>
        <source>|HTML file (*.htm;*.html)|*.htm;*.html|Any file (*.*)|*.*</source>
        <translation>|HTML-Datei (*.htm;*.html)|*.htm;*.html|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>|Text file (*.txt)|*.txt|Any file (*.*)|*.*</source>
        <translation>|Textdatei (*.txt)|*.txt|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>html file (*.html;* htm)|*.html;*.htm|text file (*.txt)|*.txt</source>
        <translation>HTML-Datei (*.html;*.htm)|*.html;*.htm|Textdatei (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>HTML file (*.htm; *.html)|*.htm;*.html|Text file (*.txt)|*.txt</source>
        <translation>HTML-Datei (*.htm; *.html)|*.htm;*.html|Textdatei (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>There is no printer set up.
Print to a PDF file instead?</source>
        <translation>Es ist kein Drucker eingerichtet.
Stattdessen in eine PDF-Datei drucken?</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)|*.pdf</source>
        <translation>PDF-Datei (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; not found.</source>
        <translation>Die Datei „%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not found</source>
        <translation>„%1“ nicht gefunden</translation>
    </message>
    <message>
        <source>&amp;Mark Selection</source>
        <translation>Aus&amp;wahl hervorheben</translation>
    </message>
    <message>
        <source>Mark Selection</source>
        <translation>Auswahl hervorheben</translation>
    </message>
    <message>
        <source>Make the selection appear red when converted to HTML</source>
        <translation>Die Auswahl nach der Umwandlung in HTML rot darstellen</translation>
    </message>
    <message>
        <source>Un&amp;mark Selection</source>
        <translation>Hervorhebung a&amp;ufheben</translation>
    </message>
    <message>
        <source>Unmark Selection</source>
        <translation>Hervorhebung aufheben</translation>
    </message>
    <message>
        <source>Make the selection appear normal again when converted to HTML</source>
        <translation>Die Auswahl nach der Umwandlung in HTML wieder normal darstellen</translation>
    </message>
    <message>
        <source>Number Lines From &amp;1</source>
        <translation>Zeilen ab &amp;1 nummerieren</translation>
    </message>
    <message>
        <source>Number Lines From 1</source>
        <translation>Zeilen ab 1 nummerieren</translation>
    </message>
    <message>
        <source>Number the first line 1, as Delphi, Lazarus and the compiler do</source>
        <translation>Die erste Zeile als 1 zählen, wie Delphi, Lazarus und der Compiler</translation>
    </message>
    <message>
        <source>Page &amp;Style</source>
        <translation>Seiten&amp;stil</translation>
    </message>
    <message>
        <source>&amp;Classic</source>
        <translation>&amp;Klassisch</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>HTML 3.2 pages, as Veltrano always made them</source>
        <translation>HTML-3.2-Seiten, wie Veltrano sie schon immer erstellt hat</translation>
    </message>
    <message>
        <source>&amp;Modern</source>
        <translation>&amp;Modern</translation>
    </message>
    <message>
        <source>Modern</source>
        <translation>Modern</translation>
    </message>
    <message>
        <source>HTML5 pages with a style sheet, a link to every line and a dark scheme</source>
        <translation>HTML5-Seiten mit Stylesheet, einem Link auf jede Zeile und dunklem Farbschema</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (U+%2)</source>
        <translation>„%1“ (U+%2)</translation>
    </message>
    <message>
        <source>%1 is written in %2, which cannot hold the character %3 on line %4.

Save it as UTF-8?</source>
        <translation>%1 ist in %2 geschrieben; diese Kodierung kann das Zeichen %3 in Zeile %4 nicht darstellen.

Als UTF-8 speichern?</translation>
    </message>
    <message>
        <source>It would replace the source file %1.</source>
        <translation>Damit würde die Quelltextdatei %1 ersetzt.</translation>
    </message>
    <message>
        <source>A simple program to convert Pascal code into HTML, formatted in a</source>
        <translation>Ein einfaches Programm, das Pascal-Code in HTML umwandelt, so</translation>
    </message>
    <message>
        <source>way that resembles the way the Delphi® Editor formats its code.</source>
        <translation>formatiert, wie der Delphi®-Editor seinen Code darstellt.</translation>
    </message>
    <message>
        <source>E-mail: veltrano@tamsworth.invalid</source>
        <translation>E-Mail: veltrano@tamsworth.invalid</translation>
    </message>
    <message>
        <source>Veltrano is free software: you can redistribute it and/or modify it</source>
        <translation>Veltrano ist freie Software: Sie können es unter den Bedingungen der</translation>
    </message>
    <message>
        <source>under the terms of the GNU General Public License as published by the</source>
        <translation>GNU General Public License, wie von der Free Software Foundation</translation>
    </message>
    <message>
        <source>Free Software Foundation, either version 3 of the License, or (at your</source>
        <translation>veröffentlicht, weitergeben und/oder verändern, entweder gemäß Version 3</translation>
    </message>
    <message>
        <source>option) any later version. It comes with ABSOLUTELY NO WARRANTY; see the</source>
        <translation>der Lizenz oder (nach Ihrer Wahl) jeder späteren Version. Es kommt OHNE JEDE</translation>
    </message>
    <message>
        <source>GNU General Public License (https://www.gnu.org/licenses/) for details.</source>
        <translation>GEWÄHRLEISTUNG; Näheres in der GNU General Public License (https://www.gnu.org/licenses/).</translation>
    </message>
    <message>
        <source>Uninstall Veltrano</source>
        <translation>Veltrano deinstallieren</translation>
    </message>
    <message>
        <source>Remove Veltrano from this computer?

The window closes at once (unsaved changes are offered for saving first), and the uninstaller removes Veltrano: the window, the command-line converter veltrano-convert, their help, manual pages and menu entry. When it needs the administrator&apos;s rights, the system asks for the password first.

Your Pascal files, your pages and your settings stay.</source>
        <translation>Veltrano von diesem Computer entfernen?

Das Fenster schließt sich sofort (ungespeicherte Änderungen können zuvor gespeichert werden), und das Deinstallationsprogramm entfernt Veltrano: das Fenster, den Kommandozeilen-Umwandler veltrano-convert, ihre Hilfe, Handbuchseiten und den Menüeintrag. Braucht es Administratorrechte, fragt das System zuerst nach dem Passwort.

Ihre Pascal-Dateien, Ihre Seiten und Ihre Einstellungen bleiben erhalten.</translation>
    </message>
    <message>
        <source>Undo conversion to HTML?</source>
        <translation>Umwandlung in HTML rückgängig machen?</translation>
    </message>
    <message>
        <source>Cannot show %1: no web browser could be started</source>
        <translation>%1 kann nicht angezeigt werden: Es konnte kein Webbrowser gestartet werden</translation>
    </message>
    <message>
        <source>Viewing as webpage not possible</source>
        <translation>Anzeige als Webseite nicht möglich</translation>
    </message>
    <message>
        <source>The text has not been converted to HTML.
Do you want to convert the text right now?</source>
        <translation>Der Text wurde noch nicht in HTML umgewandelt.
Möchten Sie ihn jetzt umwandeln?</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>New|Create a new file or empty the editor </source>
        <translation>Neu|Eine neue Datei anlegen oder den Editor leeren</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open|Open a (Pascal) file</source>
        <translation>Öffnen|Eine (Pascal-)Datei öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save|Save the source text to its file</source>
        <translation>Speichern|Den Quelltext in seine Datei speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save current file as...|Save current file as html or text file</source>
        <translation>Aktuelle Datei speichern unter...|Die aktuelle Datei als HTML- oder Textdatei speichern</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Print|Print current text</source>
        <translation>Drucken|Den aktuellen Text drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit|Exit Veltrano</source>
        <translation>Beenden|Veltrano beenden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undo|Undo last modifications to the text</source>
        <translation>Rückgängig|Die letzten Änderungen am Text rückgängig machen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut|Cuts the selection and puts it on the Clipboard</source>
        <translation>Ausschneiden|Schneidet die Auswahl aus und legt sie in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy|Copies the selection and puts it on the Clipboard</source>
        <translation>Kopieren|Kopiert die Auswahl in die Zwischenablage</translation>
    </message>
    <message>
        <source>Copy as &amp;HTML</source>
        <translation>Als &amp;HTML kopieren</translation>
    </message>
    <message>
        <source>Copy as HTML|Copies the selected lines, or all text, as coloured HTML and puts it on the Clipboard</source>
        <translation>Als HTML kopieren|Kopiert die ausgewählten Zeilen oder den ganzen Text als farbiges HTML in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste|Inserts Clipboard contents</source>
        <translation>Einfügen|Fügt den Inhalt der Zwischenablage ein</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles &amp;markieren</translation>
    </message>
    <message>
        <source>Select All|Select all text in the editor</source>
        <translation>Alles markieren|Den ganzen Text im Editor markieren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete|Delete selection</source>
        <translation>Löschen|Die Auswahl löschen</translation>
    </message>
    <message>
        <source>Mark Selection|Make the selection appear red when converted to HTML</source>
        <translation>Auswahl hervorheben|Die Auswahl nach der Umwandlung in HTML rot darstellen</translation>
    </message>
    <message>
        <source>Show as HTML</source>
        <translation>Als HTML zeigen</translation>
    </message>
    <message>
        <source>Convert to HTML|Convert current text to HTML</source>
        <translation>In HTML umwandeln|Den aktuellen Text in HTML umwandeln</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>Search|Search in current text</source>
        <translation>Suchen|Im aktuellen Text suchen</translation>
    </message>
    <message>
        <source>View as webpage</source>
        <translation>Als Webseite anzeigen</translation>
    </message>
    <message>
        <source>View as webpage|View converted text as webpage</source>
        <translation>Als Webseite anzeigen|Den umgewandelten Text als Webseite anzeigen</translation>
    </message>
    <message>
        <source>Apply Line&amp;numbering</source>
        <translation>Zeilen&amp;nummerierung anwenden</translation>
    </message>
    <message>
        <source>Apply Linenumbering|Number every line in current text when converted to HTML</source>
        <translation>Zeilennummerierung anwenden|Jede Zeile des aktuellen Textes bei der Umwandlung in HTML nummerieren</translation>
    </message>
    <message>
        <source>Colour Source</source>
        <translation>Quelltext einfärben</translation>
    </message>
    <message>
        <source>Colour Source|Show current text coloured as it will appear when converted to HTML</source>
        <translation>Quelltext einfärben|Den aktuellen Text so eingefärbt zeigen, wie er nach der Umwandlung in HTML erscheint</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>About|Displays program information, version number, and copyright</source>
        <translation>Über|Zeigt Programminformationen, Versionsnummer und Copyright an</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>&amp;ToolBar</source>
        <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
        <source>Toolbar|Show or hide the toolbar</source>
        <translation>Werkzeugleiste|Die Werkzeugleiste ein- oder ausblenden</translation>
    </message>
    <message>
        <source>&amp;Wrap Text</source>
        <translation>&amp;Zeilenumbruch</translation>
    </message>
    <message>
        <source>Wrap Text|Wrap the lines in the editor when they exceed its width</source>
        <translation>Zeilenumbruch|Zeilen im Editor umbrechen, wenn sie breiter als der Editor sind</translation>
    </message>
    <message>
        <source>&amp;Line Numbers</source>
        <translation>Zeilen&amp;nummern</translation>
    </message>
    <message>
        <source>Line Numbers|Show the line numbers the page will have beside the lines</source>
        <translation>Zeilennummern|Neben den Zeilen die Nummern zeigen, die sie auf der Seite haben werden</translation>
    </message>
    <message>
        <source>Uninstall|Uninstall Veltrano</source>
        <translation>Deinstallieren|Veltrano deinstallieren</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>File related commands</source>
        <translation>Befehle für Dateien</translation>
    </message>
    <message>
        <source>Convert to HTML</source>
        <translation>In HTML umwandeln</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Edit commands</source>
        <translation>Befehle zum Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <translation>&amp;Hilfethemen</translation>
    </message>
    <message>
        <source>Help Topics|Show Help Topics</source>
        <translation>Hilfethemen|Die Hilfethemen anzeigen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help topics</source>
        <translation>Hilfethemen</translation>
    </message>
    <message>
        <source>ToolBar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>The caret&apos;s line, as the margin numbers it, and column</source>
        <translation>Zeile der Schreibmarke, wie der Rand sie zählt, und Spalte</translation>
    </message>
    <message>
        <source>Ln %1, Col %2</source>
        <translation>Z %1, Sp %2</translation>
    </message>
    <message>
        <source>Mark &amp;Lines…</source>
        <translation>&amp;Zeilen markieren…</translation>
    </message>
    <message>
        <source>Mark Lines</source>
        <translation>Zeilen markieren</translation>
    </message>
    <message>
        <source>Make whole lines, given by number, appear red when converted to HTML</source>
        <translation>Ganze Zeilen, nach Nummer angegeben, bei der Umwandlung in HTML rot zeigen</translation>
    </message>
    <message>
        <source>Veltrano was ended while %1 had unsaved changes. Recover them?</source>
        <translation>Veltrano wurde beendet, während %1 ungespeicherte Änderungen hatte. Wiederherstellen?</translation>
    </message>
    <message>
        <source>&amp;Recover</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Später</translation>
    </message>
    <message>
        <source>%1 was shown only up to line %2, where it holds a NUL character. Saving would cut the rest of it.</source>
        <translation>%1 wurde nur bis Zeile %2 angezeigt, wo es ein NUL-Zeichen enthält. Speichern würde den Rest abschneiden.</translation>
    </message>
    <message>
        <source>&amp;Undo Conversion to HTML</source>
        <translation>Umwandlung in HTML &amp;rückgängig</translation>
    </message>
    <message>
        <source>&amp;Undo Edit</source>
        <translation>Bearbeitung &amp;rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo Edit</source>
        <translation>Bearbeitung &amp;wiederholen</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>Show the file as it is now on disk</source>
        <translation>Die Datei so zeigen, wie sie jetzt auf dem Datenträger ist</translation>
    </message>
    <message>
        <source>&amp;Keep Mine</source>
        <translation>&amp;Meine behalten</translation>
    </message>
    <message>
        <source>Keep the text shown; Save writes it over the file</source>
        <translation>Den gezeigten Text behalten; Speichern schreibt ihn über die Datei</translation>
    </message>
    <message>
        <source>%1 was removed by another program.</source>
        <translation>%1 wurde von einem anderen Programm entfernt.</translation>
    </message>
    <message>
        <source>%1 was changed by another program.</source>
        <translation>%1 wurde von einem anderen Programm geändert.</translation>
    </message>
    <message>
        <source>Reload %1 as it is now on disk? Your changes to it are lost.</source>
        <translation>%1 so neu laden, wie es jetzt auf dem Datenträger ist? Ihre Änderungen daran gehen verloren.</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened. Overwrite it?</source>
        <translation>%1 wurde seit dem Öffnen von einem anderen Programm geändert. Überschreiben?</translation>
    </message>
    <message>
        <source>Redo|Redo the last modification that was undone</source>
        <translation>Wiederholen|Die zuletzt rückgängig gemachte Änderung wiederholen</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>&amp;Vorheriges suchen</translation>
    </message>
    <message>
        <source>Colouring &amp;Rules</source>
        <translation>&amp;Färberegeln</translation>
    </message>
    <message>
        <source>As the Page &amp;Style</source>
        <translation>Wie der Seiten&amp;stil</translation>
    </message>
    <message>
        <source>As the Page Style</source>
        <translation>Wie der Seitenstil</translation>
    </message>
    <message>
        <source>Classic pages by the classic rules, modern pages by Pascal&apos;s</source>
        <translation>Klassische Seiten nach den klassischen Regeln, moderne nach denen von Pascal</translation>
    </message>
    <message>
        <source>Colour by the classic page&apos;s rules</source>
        <translation>Nach den Regeln der klassischen Seite färben</translation>
    </message>
    <message>
        <source>&amp;Pascal</source>
        <translation>&amp;Pascal</translation>
    </message>
    <message>
        <source>Pascal</source>
        <translation>Pascal</translation>
    </message>
    <message>
        <source>Colour Pascal as Free Pascal&apos;s compiler reads it: comments, directives, strings, numbers</source>
        <translation>Pascal so färben, wie der Compiler von Free Pascal es liest: Kommentare, Direktiven, Zeichenketten, Zahlen</translation>
    </message>
</context>
<context>
    <name>veltrano::TProgressForm</name>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Tamsworth found!</source>
        <translation>Tamsworth gefunden!</translation>
    </message>
</context>
</TS>
