#pragma once
// Where the sort command finds the sorter: PARVSORT.X beside the program or in the installed
// tree (ProgramFiles.h). It is never taken from the current directory, which follows the
// folders the user browses: a folder could hold a program of that name, and Sort would run it.
#include <QString>

QString SorterPath();
// Tests point the command at a sorter of their own; empty gives back the program's directory.
void SetSorterDirectory(const QString& dir);
