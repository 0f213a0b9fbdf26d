// The command-line chart command "-Grafon", for scripts and batch work: the
// chart of the chart dialog without the dialog. It asks at the command line
// for a profile (or Enter for the current settings of the persistent model),
// up to three series data files, the logarithmic scale and the insertion
// point, and draws the chart there as the dialog's whole-chart drawing does,
// too dense grids being asked about through the text edit dialog. The
// drawing scales and the text height come with the settings, from the
// profile's tail or the persistent model. The persistent model is read,
// never changed. A file that cannot be read is
// reported with its name and the command ends with nothing drawn.
#ifndef RIRUDIR_DIALOGS_GRAFON_CLI_H_
#define RIRUDIR_DIALOGS_GRAFON_CLI_H_

void CommandGrafonLine();

// "-GrafonEdytuj": the command-line edit of a drawn chart. Asks for an
// entity of the chart, then a profile (Enter keeps the chart's settings; a
// profile gives its settings and the chart keeps its series), then a data
// file per series (Enter keeps the series, a file replaces it, a file
// without rows empties it), then the logarithmic scale (Enter keeps the
// chart's), and redraws the chart in its place. A file that cannot be read
// ends the command with the chart as it was.
void CommandGrafonEdytujLine();

#endif  // RIRUDIR_DIALOGS_GRAFON_CLI_H_
