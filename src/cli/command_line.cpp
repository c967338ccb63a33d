#include "cli/command_line.h"

#include <algorithm>
#include <string_view>

#include "convert/html_document.h"

namespace veltrano::cli {
namespace {

// Walks the arguments; an option's value is either glued to it
// ("--mark=x") or the next argument ("--mark x", "-m x").
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    bool AtEnd() const { return next_ >= args_.size(); }
    std::string_view Next() { return args_[next_++]; }

    // The value of option name; false when there is none.
    bool TakeValue(std::string_view name, std::optional<std::string_view> glued,
                   std::string& value, std::string& error) {
        if (glued) {
            value = *glued;
            return true;
        }
        if (AtEnd()) {
            error = "option '" + std::string(name) + "' needs a value";
            return false;
        }
        value = Next();
        return true;
    }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
};

bool SetOnce(std::optional<std::string>& slot, std::string_view name, std::string value,
             std::string& error) {
    if (slot) {
        error = "option '" + std::string(name) + "' given more than once";
        return false;
    }
    slot = std::move(value);
    return true;
}

std::string CheckConsistency(const CommandLine& cl) {
    if (cl.help || cl.version) return {};
    if (cl.inputs.empty()) return "no input file";
    if (cl.outputFile && cl.outputDir) return "options '-o' and '-d' exclude each other";
    if (cl.outputFile && cl.inputs.size() != 1) return "option '-o' takes a single input file";
    const auto marksFromStdin = std::count_if(cl.marks.begin(), cl.marks.end(), [](const MarkSource& mark) {
        return mark.kind == MarkSource::Kind::File && mark.value == kStandardStream;
    });
    if (std::count(cl.inputs.begin(), cl.inputs.end(), kStandardStream) + marksFromStdin > 1)
        return "standard input '-' can be read only once";
    return {};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args, FileNames filesNamedBy) {
    ParseResult result;
    CommandLine& cl = result.commandLine;
    std::string& error = result.error;
    ArgumentReader reader(args);
    bool optionsEnded = false;
    while (!reader.AtEnd()) {
        std::string_view arg = reader.Next();
        if (optionsEnded || arg == kStandardStream || !arg.starts_with('-')) {
            if (filesNamedBy && arg != kStandardStream) {
                for (auto& file : filesNamedBy(std::string(arg))) cl.inputs.push_back(std::move(file));
            } else {
                cl.inputs.emplace_back(arg);
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> glued;
        if (arg.starts_with("--")) {
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                glued = arg.substr(eq + 1);
            }
        } else if (arg.size() > 2) {
            name = arg.substr(0, 2);
            glued = arg.substr(2);
        }

        std::string value;
        if (!glued && (name == "-n" || name == "--line-numbers")) {
            cl.numbering = true;
        } else if (!glued && (name == "-h" || name == "--help")) {
            cl.help = true;
        } else if (!glued && name == "--fragment") {
            cl.fragment = true;
        } else if (!glued && name == "--version") {
            cl.version = true;
        } else if (name == "-m" || name == "--mark") {
            if (!reader.TakeValue(name, glued, value, error)) return result;
            cl.marks.push_back({MarkSource::Kind::Text, std::move(value)});
        } else if (name == "--marks-file") {
            if (!reader.TakeValue(name, glued, value, error)) return result;
            cl.marks.push_back({MarkSource::Kind::File, std::move(value)});
        } else if (name == "-o" || name == "--output") {
            if (!reader.TakeValue(name, glued, value, error) ||
                !SetOnce(cl.outputFile, name, std::move(value), error))
                return result;
        } else if (name == "-d" || name == "--directory") {
            if (!reader.TakeValue(name, glued, value, error) ||
                !SetOnce(cl.outputDir, name, std::move(value), error))
                return result;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return result;
        }
    }
    error = CheckConsistency(cl);
    return result;
}

std::string UsageText() {
    return "Usage: veltrano-convert [options] FILE...\n"
           "Turns Pascal source into HTML pages coloured like a Pascal code editor.\n"
           "Each FILE's page is written beside it, its extension replaced by .htm.\n"
           "A FILE of '-' reads standard input and writes the page to standard output.\n"
           "\n"
           "Options:\n"
           "  -n, --line-numbers     put the line number (from 0) in front of every line\n"
           "  -m, --mark TEXT        show the first occurrence of TEXT in red (repeatable)\n"
           "      --marks-file FILE  read marks from FILE, one per line ('-': standard input)\n"
           "      --fragment         write only the <pre> block in its font element, for\n"
           "                         pasting into a page of one's own\n"
           "  -d, --directory DIR    write the pages into DIR\n"
           "  -o, --output OUT       write the page of the single FILE to OUT ('-': standard output)\n"
           "  -h, --help             show this help\n"
           "      --version          show the version\n"
           "\n"
           "Warnings on standard error, exit status 0: a text that ends at a NUL\n"
           "character (the rest is not converted), and marks that are not used because\n"
           "the text holds its own \xC2\xAB or \xC2\xBB.\n"
           "Exit status: 0 every page written, 1 a file could not be read or written\n"
           "(the system's reason is given), 2 a wrong command line.\n";
}

std::string VersionText() {
    return "veltrano-convert (" + std::string(kGenerator) + ")\n";
}

}  // namespace veltrano::cli
