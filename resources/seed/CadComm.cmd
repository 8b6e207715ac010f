"AI_SELNONE","",33147,3
"LINE","Draws straight line segments",0,1
"CIRCLE","Draws a circle",0,1
"ARC","Draws an arc",0,1
"MOVE","Moves the selected objects",0,2
"COPY","Copies the selected objects",0,2
"ERASE","Deletes the selected objects",0,2
"ZOOM","Zooms the view",0,6
"LAYER","Manages the layers",0,7
"OPEN","Opens a drawing",0,11
"SAVE","Saves the drawing",0,11
"PLOT","Prints the drawing",0,12
