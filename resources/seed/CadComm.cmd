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
"TRIM","Trims objects at the cutting edges they cross",0,2
"BREAK","Breaks an object between two points",0,2
"FILLET","Rounds or joins the corner of two objects",0,2
"EXPLODE","Breaks the selected objects into their parts",0,2
"JOIN","Joins the selected objects that meet end to end",0,2
"DIVIDE","Places points that divide an object into equal parts",0,2
"DIMLINEAR","Places a linear dimension",0,10
"DIMANGULAR","Places an angular dimension",0,10
"DIMRADIUS","Places the radius dimension of an arc or circle",0,10
"DIMDIAMETER","Places the diameter dimension of an arc or circle",0,10
"DIMORDINATE","Places an ordinate dimension of a point",0,10
"DIMARC","Places the arc length dimension of an arc",0,10
"LEADER","Draws a leader with an annotation",0,10
"TOLERANCE","Places a geometric tolerance frame",0,10
"ZOOM","Zooms the view",0,6
"LAYER","Manages the layers",0,7
"OPEN","Opens a drawing",0,11
"SAVE","Saves the drawing",0,11
"PLOT","Prints the drawing",0,12
