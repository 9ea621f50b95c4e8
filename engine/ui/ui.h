// All the UI controls at once.
#pragma once
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/slider.h"
#include "engine/ui/style.h"
#include "engine/ui/tab_bar.h"
