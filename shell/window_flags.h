#pragma once
// The loaded and active flags of the data windows, which the main window's commands and the
// calculation's views read. Each window binds its pair (Form::bindFlags).

extern bool ChemicalsLoaded;
extern bool ChemicalsActive;
