// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line_reader.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "utf8_text.h"

ReadLine readLine(std::span<const std::string_view> args, std::span<const std::string_view> names,
                  std::string_view textOption) {
    CLI::App app;
    app.set_help_flag();  // --help is answered before any reading
    app.allow_extras();   // the caller says why an argument does not belong
    std::vector<CLI::Option*> handles;
    for (const std::string_view name : names) {
        CLI::Option* option = app.add_option(std::string(name))
                                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                                  ->allow_extra_args(false);
        option->expected(name == textOption ? 0 : 1, 1);
        handles.push_back(option);
    }

    ReadLine read;
    read.values.resize(names.size());
    read.firstAt.assign(names.size(), SIZE_MAX);
    std::vector<std::vector<std::size_t>> at(names.size());
    // CLI11 would also take "--name=value", and "--" as the end of the
    // options, which the program never did: such an argument where an option
    // stands is one that does not belong. The
    // optional text goes to CLI11 in that form, so that it may look like
    // anything but an option, as it always could.
    std::vector<std::string> line;
    std::vector<std::size_t> leftAt;  // where each argument CLI11 may leave stands
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto k = static_cast<std::size_t>(std::find(names.begin(), names.end(), arg) - names.begin());
        if (k < names.size()) {
            at[k].push_back(i);
            line.emplace_back(arg);
            if (arg == textOption) {
                if (i + 1 < args.size() && !args[i + 1].starts_with("--")) line.back() += "=" + std::string(args[++i]);
            } else if (i + 1 < args.size()) {
                line.emplace_back(args[++i]);
            }
        } else if (arg == "--" || (arg.starts_with("--") && arg.find('=') != std::string_view::npos)) {
            read.rest.emplace_back(arg);
            read.restAt.push_back(i);
        } else {
            line.emplace_back(arg);
            leftAt.push_back(i);
        }
    }
    std::reverse(line.begin(), line.end());  // CLI11 reads from the back
    try {
        app.parse(line);
    } catch (const CLI::ParseError&) {
        // Only an option at the very end can lack the value it needs; given
        // before, it is one given twice first.
        const auto k = static_cast<std::size_t>(std::find(names.begin(), names.end(), args.back()) - names.begin());
        const bool twice = k < names.size() && at[k].size() > 1;
        read.problem.emplace(args.size() - 1,
                             "option " + escapedText(args.back()) + (twice ? " given twice" : " needs a value"));
    }

    std::vector<std::size_t> seen(names.size(), 0);
    const auto note = [&](std::size_t where, std::string what) {
        if (!read.problem || where < read.problem->first) read.problem.emplace(where, std::move(what));
    };
    for (const CLI::Option* option : app.parse_order()) {
        const auto k = static_cast<std::size_t>(std::find(handles.begin(), handles.end(), option) - handles.begin());
        const std::string& value = option->results()[seen[k]];
        const std::size_t where = at[k][seen[k]];
        if (++seen[k] == 2) note(where, "option " + std::string(names[k]) + " given twice");
        if (names[k] != textOption && value.starts_with("--")) {
            note(where, "option " + std::string(names[k]) + " needs a value");
        }
        read.values[k].push_back(value);
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (!at[k].empty()) read.firstAt[k] = at[k].front();
    }
    // What CLI11 left, in order, stands where the walk above put it.
    std::vector<std::string> left = app.remaining();
    for (std::size_t j = 0; j < left.size() && j < leftAt.size(); ++j) {
        const auto position = std::upper_bound(read.restAt.begin(), read.restAt.end(), leftAt[j]) - read.restAt.begin();
        read.rest.insert(read.rest.begin() + position, std::move(left[j]));
        read.restAt.insert(read.restAt.begin() + position, leftAt[j]);
    }
    return read;
}
