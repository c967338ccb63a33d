// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours the source in the editor as the page will show it: reserved words
// bold, comments navy italic, marked passages red, decided line by line by
// the page's own rules with the state carried from the line before, and with
// the marks put in as the page puts them in.
//
// The editor asks for the colours of the lines it is about to show, from the
// first line it has not coloured since the last change: an edit or a load
// costs nothing for the lines nobody looks at.
//
// Disabled (a converted page, or Colour Source off), the text shows in one
// colour, the palette's text colour; marks then show red by themselves.
#include <QColor>
#include <QObject>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convert/line_styles.h"

namespace veltrano {

class SourceEditor;

class SourceHighlighter : public QObject {
    Q_OBJECT
public:
    // Colours the text of editor, and follows its edits; owned by editor.
    // Enabled from the start.
    explicit SourceHighlighter(SourceEditor* editor);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The rules the page will be coloured by (classic at first).
    void setRules(ColouringRules rules);

    // Colours every line now, as the editor would as it shows them.
    void finish();

    // The colours of paper, whatever the screen's: for printing.
    void setPaperColours(bool paper);

    // The editor's style number of a look, and the look of a style number.
    static int StyleOf(const CharStyle& style);
    static CharStyle LookOf(int styleNumber);

    // The colour comments show in on a base colour: navy, lightened on a dark
    // base until it reads as well as navy does on white. The same for the
    // red of marks.
    static QColor CommentColour(const QColor& base);
    static QColor MarkColour(const QColor& base);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void styleNeeded(int position);
    // Colours lines first to last and records the state at each one's end.
    void styleLines(std::size_t first, std::size_t last);
    void styleLine(std::size_t line, StyleState& state);
    // Styles text in one colour, as it is shown uncoloured.
    void styleUncoloured(std::string_view text);
    // Lines from the one holding position on wait to be coloured again.
    void restyleFrom(std::size_t position);
    void textModified(int position, int type, int length);
    void textInserted(std::size_t position, std::size_t length);
    void countOwnMarkers(std::ptrdiff_t change);
    void defineStyles();
    int stateId(const StyleState& state);

    SourceEditor* editor_;
    bool enabled_ = true;
    bool paper_ = false;
    LineStyler styler_;
    std::vector<StyleState> states_;  // a line's state is its index here
    std::unordered_map<std::string, int> stateIds_;
    // « and » in the text itself: the page then uses no marks.
    std::size_t ownMarkers_ = 0;
    std::string line_;              // the line with its markers
    std::vector<std::size_t> map_;  // per code point of line_, its byte in the editor's line
    std::vector<char> styles_;
};

}  // namespace veltrano
