  #  include   "app/Viewer.h"
