arMenu1 = new Array(
"Chi siamo","pg002.html",0,
"Servizi","",1
)

arMenu1_2 = new Array(
"Consulenza \"su misura\"","pg004.html",0,
"Assistenza","pg005.html",0
)


