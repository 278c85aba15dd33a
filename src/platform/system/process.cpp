/*
 * Tells the library about its host process and the local date, and prints messages, using /proc
 * and the C library.
 */
#include "platform/system/process.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace velk {

std::vector<std::string> ProcessArguments() {
    std::error_code ignored;
    std::vector<std::string> arguments{std::filesystem::read_symlink("/proc/self/exe", ignored)};
    std::ifstream commandLine("/proc/self/cmdline");
    std::string argument;
    // The first entry is whatever name the launcher passed, so it is read and dropped in favour of
    // the link's target.
    std::getline(commandLine, argument, '\0');
    while (std::getline(commandLine, argument, '\0')) arguments.push_back(argument);
    return arguments;
}

double CurrentDate() {
    using namespace std::chrono;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    const sys_days today = year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday;
    // 1 January 1900 gives 2.
    return static_cast<double>((today - sys_days(1899y / December / 30)).count());
}

void ShowMessageBox(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

}  // namespace velk
