#pragma once
// The Page Builder tab (`TabSheet4`): its behaviour is still to come.
#include "workbenchtab.h"

class PageBuilderTab : public WorkbenchTab
{
    Q_OBJECT
public:
    explicit PageBuilderTab(QWidget *parent = nullptr);
};
