# The built-in URL map of the product's web site (app/url_map.h reads it).
list(APPEND MV_RESOURCE_ENTRIES "DEFAULT_MAPVANE_LINKS=links/DEFAULT_MAPVANE_LINKS.xml")
