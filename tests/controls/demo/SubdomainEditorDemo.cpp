// Opens the sub-model editor from a project with two sub-models and plays
// a short session as a new user would: the first sub-model is renamed, a
// sub-model is added and given a name, OK is pressed, and the change is
// undone.  Screenshots of the project window and the editor at each stage
// are written into the directory given as the first argument.
// Run under Xvfb: xvfb-run build/controls/controls_subdomain_demo /tmp/shots
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/editors/SubdomainEditorTests.h"
