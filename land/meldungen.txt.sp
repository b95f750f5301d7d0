Frecuencia de los números sorteados
sorteos
Suma media

Umbral de aciertos
¿A partir de cuántos aciertos debe detenerse la búsqueda?
Aciertos encontrados en el sorteo del
¿Seguir buscando?
Aciertos encontrados
Parejas
encontrados
Tríos

Distribución de las sumas
Media
Cuartetos
&Detener el cálculo







Apuesta
Cálculo terminado: se alcanzó el número máximo de pasadas de cálculo. Auméntelo o relaje las condiciones.
Cálculo terminado.

Números atrasados: sorteos desde su última aparición
Distribución de los números en el boleto actual
Número de la suerte
Introduzca su número de la suerte:
Nuevo número de la suerte establecido:
Prueba retrospectiva de la configuración con sorteos anteriores
No se pudo ejecutar la prueba.




¿A partir de cuántos aciertos debe notificarse una repetición?
Coincidencias con sorteos anteriores:
Coincidencias con el sorteo siguiente:
Coincidencias con el segundo sorteo siguiente:
Coincidencias con el tercer sorteo siguiente:
Números primos por sorteo en

Números impares por sorteo en
eran impares
Números pares por sorteo en
eran pares
¿Borrar todas las apuestas no bloqueadas?
Borrar apuestas



no se pudo escribir.



Qué números usar en el cálculo


















































Ctrl+Z recupera las apuestas anteriores.
Las apuestas anteriores se han recuperado.
¿Borrar el sorteo %1?
Borrar sorteo
El número %1 está en el campo %2 y en el campo %3. Cada número principal solo puede aparecer una vez.
Ninguna fila alcanzó %1 o más aciertos en un sorteo.
Apuestas guardadas en %1
Búsqueda terminada
El boleto no contiene ninguna apuesta completa (seis números del 1 al 90).
