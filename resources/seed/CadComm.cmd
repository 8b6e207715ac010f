"AI_SELNONE","Unselects all the selected objects",0,3
"LINE","Draws straight line segments",0,1
"CIRCLE","Draws a circle",0,1
"ARC","Draws an arc",0,1
"PLINE","Draws a polyline of line and arc segments",0,1
"DPLINE","Draws a double polyline: two parallel sides at its width",0,1
"ELLIPSE","Draws an ellipse",0,1
"RECTANGLE","Draws a rectangle, with chamfered or rounded corners",0,1
"POINT","Draws points",0,1
"SPLINE","Draws a spline through fit points",0,1
"TEXT","Draws a single-line text",0,1
"OFFSET","Draws a copy of an object at a distance or through a point",0,1
"REGION","Makes a region from a closed object",0,1
"HATCH","Hatches the closed boundary around a picked point",0,1
"MOVE","Moves the selected objects",0,2
"COPY","Copies the selected objects",0,2
"ERASE","Deletes the selected objects",0,2
"ZOOM","Zooms the view",0,6
"LAYER","Manages the layers",0,7
"OPEN","Opens a drawing",0,11
"SAVE","Saves the drawing",0,11
"PLOT","Prints the drawing",0,12
