// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scratch folder and checks that the converter's program tests share:
// each test runs the program in a folder of its own and checks that it left
// no temporary file and changed no input. Every page is compared with what
// the conversion core gives for the same text, title and options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "convert/document_text.h"
#include "program_runner.h"
#include "files/utf8_path.h"

namespace veltrano::test {

// One page a test expects. path is relative to the work folder. source holds the raw bytes, which
// ExpectedPage decodes as the program would. title is passed as the file name the page shows. The
// other fields start at the conversion's defaults.
struct PageSpec {
    std::string path;  // "-": standard output
    std::string source;
    std::string title;
    bool numbering = false;
    std::vector<std::string> marks = {};
    std::int32_t firstNumber = 0;
    PageStyle style = PageStyle::Classic;
    int tabWidth = 0;
    std::optional<ColouringRules> rules = {};  // none: the style's default
};

// Builds the options from the spec and converts with a new CommentState, so each expected page
// begins outside any comment. With no rules given, the style's own rules from DefaultRules are
// used.
inline std::string ExpectedPage(const PageSpec& spec) {
    ConversionOptions options;
    options.fileName = spec.title;
    options.numbering = spec.numbering;
    options.marks = spec.marks;
    options.firstNumber = spec.firstNumber;
    options.style = spec.style;
    options.tabWidth = spec.tabWidth;
    options.rules = spec.rules.value_or(DefaultRules(spec.style));
    CommentState state;
    return ConvertDocument(DecodeText(spec.source), options, state);
}

// kProgram ends its lines with CR LF and kUnit with LF alone, so tests can cover both.
inline const std::string kProgram = "program Demo;\r\nbegin\r\n  x := Foo + Bar; // end\r\nend.\r\n";
inline const std::string kUnit = "unit A;\ninterface\nimplementation\nend.\n";

// Looks only at the folder's top level, unlike ExpectNoTempFiles. Through the error_code, a folder
// that cannot be read gives false instead of throwing.
inline bool TempFileIn(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".tmp")
            return true;
    return false;
}

class ConverterProgram : public testing::Test {
protected:
    // The folder name joins the suite name, the test name and the process id, so runs at the same
    // time do not share a folder. '/' is replaced so that the name stays a single path part.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        root_ = std::filesystem::temp_directory_path() / ("veltrano-cli-" + name + "-" + std::to_string(getpid()));
        // Clears what an earlier run under the same name may have left, before the work and
        // scratch folders are made.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(work_ = root_ / "work");
        std::filesystem::create_directories(scratch_ = root_ / "scratch");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // A file or folder in the work folder, named in UTF-8.
    std::filesystem::path InWork(const std::string& name) const { return work_ / PathFromUtf8(name); }

    // Records the bytes so that ExpectInputsUnchanged can compare them after each Run.
    void AddFile(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(InWork(name).parent_path());
        WriteFileBytes(InWork(name), bytes);
        inputs_[name] = bytes;
    }

    // Runs the converter in the work folder, then checks for temporary files and changed inputs
    // after every run.
    ProgramRun Run(const std::vector<std::string>& args, const std::string& input = "") {
        ProgramRun run = RunConverter(work_, scratch_, args, input);
        ExpectNoTempFiles();
        ExpectInputsUnchanged();
        return run;
    }

    void ExpectNoTempFiles() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(work_))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }

    void ExpectInputsUnchanged() {
        for (const auto& [name, bytes] : inputs_)
            EXPECT_EQ(ReadFileBytes(InWork(name)), bytes) << name << " was changed";
    }

    // For "-" the page is compared with standard output. Otherwise the file must exist; the ASSERT
    // leaves only this method, not the test.
    void ExpectPage(const PageSpec& spec, const ProgramRun& run) {
        const std::string expected = ExpectedPage(spec);
        if (spec.path == "-") {
            EXPECT_EQ(run.out, expected);
            return;
        }
        ASSERT_TRUE(std::filesystem::exists(InWork(spec.path))) << spec.path << " was not written";
        EXPECT_EQ(ReadFileBytes(InWork(spec.path)), expected) << spec.path;
    }

    // work_ and scratch_ lie inside root_, which TearDown removes whole.
    std::filesystem::path root_, work_, scratch_;
    std::map<std::string, std::string> inputs_;
};

}  // namespace veltrano::test
