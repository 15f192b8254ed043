#pragma once
// What every benchmark program does around its own set-up.
#include <QApplication>
#include <QString>

// The application a benchmark runs in: the offscreen platform unless one is
// named (a benchmark needs no screen), every subsystem joined, windows
// closing without ending it, and every box answered at once (a benchmark
// never waits on one). Made first thing in main, kept to its end.
class BenchmarkProgram {
public:
    BenchmarkProgram(int &argc, char **argv);

    // Runs the benchmarks the command line picks.
    void run();

private:
    int &argc_;
    char **argv_;
    QApplication app_;
};

// Runs the benchmarks the command line picks (a program without an
// application calls this alone).
void RunBenchmarks(int &argc, char **argv);

// The program folder the build lays out beside the benchmarks' folder, with
// its skins; CORVANTH_PROGRAM_DIR names another.
QString BuiltProgramFolder();
