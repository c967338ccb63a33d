<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QtUserInterface</name>
    <message>
        <source>There is no default printer currently selected</source>
        <translation>Принтер по умолчанию не выбран</translation>
    </message>
    <message>
        <source>Cannot print %1</source>
        <translation>Не удаётся напечатать %1</translation>
    </message>
</context>
<context>
    <name>WorkingFolder</name>
    <message>
        <source>Cannot create a working folder in %1: %2</source>
        <translation>Не удаётся создать рабочую папку в %1: %2</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Не удаётся создать файл %1</translation>
    </message>
</context>
<context>
    <name>veltrano::Document</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Не удаётся открыть файл %1</translation>
    </message>
    <message>
        <source>Not enough memory to open %1</source>
        <translation>Недостаточно памяти, чтобы открыть %1</translation>
    </message>
</context>
<context>
    <name>veltrano::MarkLinesDialog</name>
    <message>
        <source>Mark Lines</source>
        <translation>Отметить строки</translation>
    </message>
    <message>
        <source>&amp;Lines to show red, as 3-5,12:</source>
        <translation>&amp;Строки, выделяемые красным, например 3-5,12:</translation>
    </message>
</context>
<context>
    <name>veltrano::TFindDialog</name>
    <message>
        <source>Find</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Что искать:</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>Только слово &amp;целиком</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>С учётом &amp;регистра</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Направление</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Вверх</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Вн&amp;из</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>Найти &amp;далее</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>veltrano::TMainForm</name>
    <message>
        <source>Busy converting %1 to HTML.<byte value="xd"/>
%2% completed...</source>
        <translation>Идёт преобразование %1 в HTML.<byte value="xd"/>
Выполнено %2 %...</translation>
    </message>
    <message>
        <source>Busy formatting... %1% completed</source>
        <translation>Идёт форматирование... выполнено %1 %</translation>
    </message>
    <message>
        <source>Save current text</source>
        <translation>Сохранить текущий текст</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Готово.</translation>
    </message>
    <message>
        <source>Loading %1...</source>
        <translation>Загрузка %1...</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Безымянный</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Сохранить изменения в %1?</translation>
    </message>
    <message>
        <source>Save converted version of %1?</source>
        <translation>Сохранить преобразованную версию %1?</translation>
    </message>
    <message>
        <source>Save the source text to its file</source>
        <translation>Сохранить исходный текст в его файл</translation>
    </message>
    <message>
        <source>%1 holds a NUL character on line %2: the file is shown up to line %2.</source>
        <translation>В %1 есть символ NUL в строке %2: файл показан до строки %2.</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Не удаётся открыть файл %1</translation>
    </message>
    <message>
        <source>line </source>
        <extracomment>Completed by line numbers; the whole stands for %3 in &quot;...text on %3: they are shown as...&quot;</extracomment>
        <translation>строке </translation>
    </message>
    <message>
        <source>lines </source>
        <extracomment>Completed by line numbers; the whole stands for %3 in &quot;...text on %3: they are shown as...&quot;</extracomment>
        <translation>строках </translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> и ещё %1</translation>
    </message>
    <message>
        <source>&amp;Reopen with Encoding</source>
        <translation>Открыть &amp;заново в кодировке</translation>
    </message>
    <message>
        <source>Read the file again in the encoding it was written in</source>
        <translation>Прочитать файл заново в той кодировке, в которой он записан</translation>
    </message>
    <message>
        <source>Read the file again as %1 text</source>
        <translation>Прочитать файл заново как текст в %1</translation>
    </message>
    <message>
        <source>The encoding the source is saved in</source>
        <translation>Кодировка, в которой сохраняется исходный текст</translation>
    </message>
    <message>
        <source>%1 holds bytes that are not %2 text on %3: they are shown as �.</source>
        <translation>В %1 в %3 есть байты, которые не являются текстом в %2: они показаны как �.</translation>
    </message>
    <message>
        <source>Pascal files (*.pas;*.pp;*.dpr;*.lpr;*.inc)|*.pas;*.pp;*.dpr;*.lpr;*.inc</source>
        <extracomment>A file dialog&apos;s filter: &quot;Description (patterns)|patterns&quot;, pieces joined by |; only the descriptions are translated.</extracomment>
        <translation>Файлы Pascal (*.pas;*.pp;*.dpr;*.lpr;*.inc)|*.pas;*.pp;*.dpr;*.lpr;*.inc</translation>
    </message>
    <message>
        <source>|HTML file (*.htm;*.html)|*.htm;*.html|Any file (*.*)|*.*</source>
        <translation>|Файл HTML (*.htm;*.html)|*.htm;*.html|Все файлы (*.*)|*.*</translation>
    </message>
    <message>
        <source>|Text file (*.txt)|*.txt|Any file (*.*)|*.*</source>
        <translation>|Текстовый файл (*.txt)|*.txt|Все файлы (*.*)|*.*</translation>
    </message>
    <message>
        <source>html file (*.html;* htm)|*.html;*.htm|text file (*.txt)|*.txt</source>
        <translation>Файл HTML (*.html;*.htm)|*.html;*.htm|Текстовый файл (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>HTML file (*.htm; *.html)|*.htm;*.html|Text file (*.txt)|*.txt</source>
        <translation>Файл HTML (*.htm; *.html)|*.htm;*.html|Текстовый файл (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>There is no printer set up.
Print to a PDF file instead?</source>
        <translation>Принтер не настроен.
Напечатать в файл PDF?</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)|*.pdf</source>
        <translation>Файл PDF (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; not found.</source>
        <translation>Файл «%1» не найден.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not found</source>
        <translation>«%1» не найдено</translation>
    </message>
    <message>
        <source>&amp;Mark Selection</source>
        <translation>&amp;Пометить выделенное</translation>
    </message>
    <message>
        <source>Mark Selection</source>
        <translation>Пометить выделенное</translation>
    </message>
    <message>
        <source>Make the selection appear red when converted to HTML</source>
        <translation>Показать выделенное красным после преобразования в HTML</translation>
    </message>
    <message>
        <source>Un&amp;mark Selection</source>
        <translation>Сн&amp;ять пометку</translation>
    </message>
    <message>
        <source>Unmark Selection</source>
        <translation>Снять пометку</translation>
    </message>
    <message>
        <source>Make the selection appear normal again when converted to HTML</source>
        <translation>Снова показать выделенное обычным после преобразования в HTML</translation>
    </message>
    <message>
        <source>Number Lines From &amp;1</source>
        <translation>Нумеровать строки с &amp;1</translation>
    </message>
    <message>
        <source>Number Lines From 1</source>
        <translation>Нумеровать строки с 1</translation>
    </message>
    <message>
        <source>Number the first line 1, as Delphi, Lazarus and the compiler do</source>
        <translation>Первая строка получает номер 1, как в Delphi, Lazarus и компиляторе</translation>
    </message>
    <message>
        <source>Page &amp;Style</source>
        <translation>&amp;Стиль страницы</translation>
    </message>
    <message>
        <source>&amp;Classic</source>
        <translation>&amp;Классический</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Классический</translation>
    </message>
    <message>
        <source>HTML 3.2 pages, as Veltrano always made them</source>
        <translation>Страницы HTML 3.2, какие Veltrano делал всегда</translation>
    </message>
    <message>
        <source>&amp;Modern</source>
        <translation>&amp;Современный</translation>
    </message>
    <message>
        <source>Modern</source>
        <translation>Современный</translation>
    </message>
    <message>
        <source>HTML5 pages with a style sheet, a link to every line and a dark scheme</source>
        <translation>Страницы HTML5 с таблицей стилей, ссылкой на каждую строку и тёмной схемой</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (U+%2)</source>
        <translation>«%1» (U+%2)</translation>
    </message>
    <message>
        <source>%1 is written in %2, which cannot hold the character %3 on line %4.

Save it as UTF-8?</source>
        <translation>%1 записан в кодировке %2, в которой нет символа %3 из строки %4.

Сохранить файл в UTF-8?</translation>
    </message>
    <message>
        <source>It would replace the source file %1.</source>
        <translation>Это заменило бы исходный файл %1.</translation>
    </message>
    <message>
        <source>A simple program to convert Pascal code into HTML, formatted in a</source>
        <translation>Простая программа, которая преобразует код на Pascal в HTML,</translation>
    </message>
    <message>
        <source>way that resembles the way the Delphi® Editor formats its code.</source>
        <translation>оформленный так же, как код оформляет редактор Delphi®.</translation>
    </message>
    <message>
        <source>E-mail: veltrano@tamsworth.invalid</source>
        <translation>Эл. почта: veltrano@tamsworth.invalid</translation>
    </message>
    <message>
        <source>Veltrano is free software: you can redistribute it and/or modify it</source>
        <translation>Veltrano — свободная программа: вы можете распространять и/или изменять её</translation>
    </message>
    <message>
        <source>under the terms of the GNU General Public License as published by the</source>
        <translation>на условиях GNU General Public License в том виде, в каком она опубликована</translation>
    </message>
    <message>
        <source>Free Software Foundation, either version 3 of the License, or (at your</source>
        <translation>Free Software Foundation, версии 3 либо (по вашему выбору)</translation>
    </message>
    <message>
        <source>option) any later version. It comes with ABSOLUTELY NO WARRANTY; see the</source>
        <translation>любой более поздней версии. Она поставляется БЕЗ КАКИХ-ЛИБО ГАРАНТИЙ;</translation>
    </message>
    <message>
        <source>GNU General Public License (https://www.gnu.org/licenses/) for details.</source>
        <translation>подробнее см. GNU General Public License (https://www.gnu.org/licenses/).</translation>
    </message>
    <message>
        <source>Uninstall Veltrano</source>
        <translation>Удалить Veltrano</translation>
    </message>
    <message>
        <source>Remove Veltrano from this computer?

The window closes at once (unsaved changes are offered for saving first), and the uninstaller removes Veltrano: the window, the command-line converter veltrano-convert, their help, manual pages and menu entry. When it needs the administrator&apos;s rights, the system asks for the password first.

Your Pascal files, your pages and your settings stay.</source>
        <translation>Удалить Veltrano с этого компьютера?

Окно сразу закроется (несохранённые изменения сначала будет предложено сохранить), и программа удаления удалит Veltrano: окно, преобразователь командной строки veltrano-convert, их справку, страницы руководства и пункт меню. Если нужны права администратора, система сначала запросит пароль.

Ваши файлы Pascal, ваши страницы и ваши настройки останутся.</translation>
    </message>
    <message>
        <source>Undo conversion to HTML?</source>
        <translation>Отменить преобразование в HTML?</translation>
    </message>
    <message>
        <source>Cannot show %1: no web browser could be started</source>
        <translation>Не удаётся показать %1: не удалось запустить веб-браузер</translation>
    </message>
    <message>
        <source>Viewing as webpage not possible</source>
        <translation>Просмотр как веб-страницы невозможен</translation>
    </message>
    <message>
        <source>The text has not been converted to HTML.
Do you want to convert the text right now?</source>
        <translation>Текст ещё не преобразован в HTML.
Преобразовать его сейчас?</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>New|Create a new file or empty the editor </source>
        <translation>Создать|Создать новый файл или очистить редактор</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>Open|Open a (Pascal) file</source>
        <translation>Открыть|Открыть файл (Pascal)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Со&amp;хранить</translation>
    </message>
    <message>
        <source>Save|Save the source text to its file</source>
        <translation>Сохранить|Сохранить исходный текст в его файл</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Сохранить &amp;как...</translation>
    </message>
    <message>
        <source>Save current file as...|Save current file as html or text file</source>
        <translation>Сохранить текущий файл как...|Сохранить текущий файл как файл HTML или текстовый файл</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Печать</translation>
    </message>
    <message>
        <source>Print|Print current text</source>
        <translation>Печать|Напечатать текущий текст</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>Exit|Exit Veltrano</source>
        <translation>Выход|Завершить работу Veltrano</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>Undo|Undo last modifications to the text</source>
        <translation>Отменить|Отменить последние изменения текста</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>Cut|Cuts the selection and puts it on the Clipboard</source>
        <translation>Вырезать|Вырезает выделенное и помещает в буфер обмена</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Copy|Copies the selection and puts it on the Clipboard</source>
        <translation>Копировать|Копирует выделенное в буфер обмена</translation>
    </message>
    <message>
        <source>Copy as &amp;HTML</source>
        <translation>Копировать как &amp;HTML</translation>
    </message>
    <message>
        <source>Copy as HTML|Copies the selected lines, or all text, as coloured HTML and puts it on the Clipboard</source>
        <translation>Копировать как HTML|Копирует выделенные строки или весь текст как цветной HTML в буфер обмена</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Вст&amp;авить</translation>
    </message>
    <message>
        <source>Paste|Inserts Clipboard contents</source>
        <translation>Вставить|Вставляет содержимое буфера обмена</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Выделить вс&amp;ё</translation>
    </message>
    <message>
        <source>Select All|Select all text in the editor</source>
        <translation>Выделить всё|Выделить весь текст в редакторе</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Delete|Delete selection</source>
        <translation>Удалить|Удалить выделенное</translation>
    </message>
    <message>
        <source>Mark Selection|Make the selection appear red when converted to HTML</source>
        <translation>Пометить выделенное|Показать выделенное красным после преобразования в HTML</translation>
    </message>
    <message>
        <source>Show as HTML</source>
        <translation>Показать как HTML</translation>
    </message>
    <message>
        <source>Convert to HTML|Convert current text to HTML</source>
        <translation>Преобразовать в HTML|Преобразовать текущий текст в HTML</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Найти...</translation>
    </message>
    <message>
        <source>Search|Search in current text</source>
        <translation>Найти|Искать в текущем тексте</translation>
    </message>
    <message>
        <source>View as webpage</source>
        <translation>Показать как веб-страницу</translation>
    </message>
    <message>
        <source>View as webpage|View converted text as webpage</source>
        <translation>Показать как веб-страницу|Показать преобразованный текст как веб-страницу</translation>
    </message>
    <message>
        <source>Apply Line&amp;numbering</source>
        <translation>&amp;Нумерация строк</translation>
    </message>
    <message>
        <source>Apply Linenumbering|Number every line in current text when converted to HTML</source>
        <translation>Нумерация строк|Нумеровать каждую строку текущего текста при преобразовании в HTML</translation>
    </message>
    <message>
        <source>Colour Source</source>
        <translation>Раскрашивать исходный текст</translation>
    </message>
    <message>
        <source>Colour Source|Show current text coloured as it will appear when converted to HTML</source>
        <translation>Раскрашивать исходный текст|Показывать текущий текст раскрашенным так, как он будет выглядеть после преобразования в HTML</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержание</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;О программе...</translation>
    </message>
    <message>
        <source>About|Displays program information, version number, and copyright</source>
        <translation>О программе|Показывает сведения о программе, номер версии и авторские права</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>Найти &amp;далее</translation>
    </message>
    <message>
        <source>&amp;ToolBar</source>
        <translation>&amp;Панель инструментов</translation>
    </message>
    <message>
        <source>Toolbar|Show or hide the toolbar</source>
        <translation>Панель инструментов|Показать или скрыть панель инструментов</translation>
    </message>
    <message>
        <source>&amp;Wrap Text</source>
        <translation>Перенос &amp;строк</translation>
    </message>
    <message>
        <source>Wrap Text|Wrap the lines in the editor when they exceed its width</source>
        <translation>Перенос строк|Переносить строки, которые шире редактора</translation>
    </message>
    <message>
        <source>&amp;Line Numbers</source>
        <translation>&amp;Номера строк</translation>
    </message>
    <message>
        <source>Line Numbers|Show the line numbers the page will have beside the lines</source>
        <translation>Номера строк|Показывать рядом со строками номера, которые у них будут на странице</translation>
    </message>
    <message>
        <source>Uninstall|Uninstall Veltrano</source>
        <translation>Удалить|Удалить Veltrano</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>File related commands</source>
        <translation>Команды для работы с файлами</translation>
    </message>
    <message>
        <source>Convert to HTML</source>
        <translation>Преобразовать в HTML</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>Edit commands</source>
        <translation>Команды правки</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>П&amp;оиск</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>П&amp;араметры</translation>
    </message>
    <message>
        <source>&amp;Help Topics</source>
        <translation>&amp;Разделы справки</translation>
    </message>
    <message>
        <source>Help Topics|Show Help Topics</source>
        <translation>Разделы справки|Показать разделы справки</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;О программе</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Help topics</source>
        <translation>Разделы справки</translation>
    </message>
    <message>
        <source>ToolBar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>The caret&apos;s line, as the margin numbers it, and column</source>
        <translation>Строка курсора (в нумерации поля) и столбец</translation>
    </message>
    <message>
        <source>Ln %1, Col %2</source>
        <translation>Стр %1, Стлб %2</translation>
    </message>
    <message>
        <source>Mark &amp;Lines…</source>
        <translation>Отметить &amp;строки…</translation>
    </message>
    <message>
        <source>Mark Lines</source>
        <translation>Отметить строки</translation>
    </message>
    <message>
        <source>Make whole lines, given by number, appear red when converted to HTML</source>
        <translation>Показать целые строки, заданные номерами, красным при преобразовании в HTML</translation>
    </message>
    <message>
        <source>Veltrano was ended while %1 had unsaved changes. Recover them?</source>
        <translation>Работа Veltrano прервалась, когда в %1 были несохранённые изменения. Восстановить их?</translation>
    </message>
    <message>
        <source>&amp;Recover</source>
        <translation>&amp;Восстановить</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Отбросить</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Позже</translation>
    </message>
    <message>
        <source>%1 was shown only up to line %2, where it holds a NUL character. Saving would cut the rest of it.</source>
        <translation>%1 показан только до строки %2, где он содержит символ NUL. Сохранение обрезало бы остальное.</translation>
    </message>
    <message>
        <source>&amp;Undo Conversion to HTML</source>
        <translation>&amp;Отменить преобразование в HTML</translation>
    </message>
    <message>
        <source>&amp;Undo Edit</source>
        <translation>&amp;Отменить правку</translation>
    </message>
    <message>
        <source>&amp;Redo Edit</source>
        <translation>&amp;Повторить правку</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Перезагрузить</translation>
    </message>
    <message>
        <source>Show the file as it is now on disk</source>
        <translation>Показать файл таким, какой он сейчас на диске</translation>
    </message>
    <message>
        <source>&amp;Keep Mine</source>
        <translation>&amp;Оставить мой</translation>
    </message>
    <message>
        <source>Keep the text shown; Save writes it over the file</source>
        <translation>Оставить показанный текст; «Сохранить» запишет его поверх файла</translation>
    </message>
    <message>
        <source>%1 was removed by another program.</source>
        <translation>%1 удалён другой программой.</translation>
    </message>
    <message>
        <source>%1 was changed by another program.</source>
        <translation>%1 изменён другой программой.</translation>
    </message>
    <message>
        <source>Reload %1 as it is now on disk? Your changes to it are lost.</source>
        <translation>Перезагрузить %1 таким, какой он сейчас на диске? Ваши изменения в нём будут потеряны.</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened. Overwrite it?</source>
        <translation>%1 был изменён другой программой после открытия. Перезаписать его?</translation>
    </message>
    <message>
        <source>Redo|Redo the last modification that was undone</source>
        <translation>Повторить|Повторить последнее отменённое изменение</translation>
    </message>
    <message>
        <source>Find &amp;Previous</source>
        <translation>Найти &amp;предыдущее</translation>
    </message>
    <message>
        <source>Colouring &amp;Rules</source>
        <translation>&amp;Правила раскраски</translation>
    </message>
    <message>
        <source>As the Page &amp;Style</source>
        <translation>По &amp;стилю страницы</translation>
    </message>
    <message>
        <source>As the Page Style</source>
        <translation>По стилю страницы</translation>
    </message>
    <message>
        <source>Classic pages by the classic rules, modern pages by Pascal&apos;s</source>
        <translation>Классические страницы по классическим правилам, современные — по правилам Pascal</translation>
    </message>
    <message>
        <source>Colour by the classic page&apos;s rules</source>
        <translation>Раскрашивать по правилам классической страницы</translation>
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
        <translation>Раскрашивать Pascal так, как его читает компилятор Free Pascal: комментарии, директивы, строки, числа</translation>
    </message>
</context>
<context>
    <name>veltrano::TProgressForm</name>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Прервать</translation>
    </message>
    <message>
        <source>Tamsworth found!</source>
        <translation>Tamsworth найден!</translation>
    </message>
</context>
</TS>
