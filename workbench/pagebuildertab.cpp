#include "pagebuildertab.h"

PageBuilderTab::PageBuilderTab(QWidget *parent) : WorkbenchTab(parent) {}
