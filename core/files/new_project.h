#pragma once
// The data of a new project beyond the record's defaults: file names, flags, the streams
// and the default feed analysis.
void NewProjectData();
