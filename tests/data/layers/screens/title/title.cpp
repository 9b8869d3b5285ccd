#include "screens/title/title.h"
#include "screens/message/message_window.h"
#include "tasks/task.h"
