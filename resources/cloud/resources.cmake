# The outline of cloud shapes: lines "x,y" (see layout/cloud_shape.h).
list(APPEND MV_RESOURCE_ENTRIES "CLOUD_SHAPE_POINTS=cloud/CLOUD_SHAPE_POINTS.txt")
